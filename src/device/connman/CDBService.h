#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

/**
 * Mirror of one service (one network) of the connection manager: its properties as last read or
 * changed, and whether it is online and carries the default route.
 */
class CDBService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString type READ type NOTIFY typeChanged)
    Q_PROPERTY(uint strength READ strength NOTIFY strengthChanged)
    Q_PROPERTY(bool autoConnect READ autoConnect NOTIFY autoConnectChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY connectingChanged)
    Q_PROPERTY(QStringList nameservers READ nameservers NOTIFY nameserversChanged)
    Q_PROPERTY(QStringList nameserversConfig READ nameserversConfig NOTIFY nameserversConfigChanged)
    Q_PROPERTY(QStringList timeservers READ timeservers NOTIFY timeserversChanged)
    Q_PROPERTY(QStringList timeserversConfig READ timeserversConfig NOTIFY timeserversConfigChanged)
    Q_PROPERTY(QStringList domains READ domains NOTIFY domainsChanged)
    Q_PROPERTY(QStringList domainsConfig READ domainsConfig NOTIFY domainsConfigChanged)
    Q_PROPERTY(QVariantMap ipv4 READ ipv4 NOTIFY ipv4Changed)
    Q_PROPERTY(QVariantMap ipv4Config READ ipv4Config NOTIFY ipv4ConfigChanged)
    Q_PROPERTY(QVariantMap ipv6 READ ipv6 NOTIFY ipv6Changed)
    Q_PROPERTY(QVariantMap ipv6Config READ ipv6Config NOTIFY ipv6ConfigChanged)
    Q_PROPERTY(QString bssid READ bssid NOTIFY bssidChanged)
    Q_PROPERTY(bool hidden READ hidden NOTIFY hiddenChanged)
    Q_PROPERTY(QStringList security READ security NOTIFY securityChanged)
    Q_PROPERTY(int securityType READ securityType NOTIFY securityTypeChanged)
    Q_PROPERTY(QString privateKey READ privateKey NOTIFY privateKeyChanged)
    Q_PROPERTY(uint maxRate READ maxRate NOTIFY maxRateChanged)
    Q_PROPERTY(ushort frequency READ frequency NOTIFY frequencyChanged)
    Q_PROPERTY(QString encryptionMode READ encryptionMode NOTIFY encryptionModeChanged)
    Q_PROPERTY(QString privateKeyPassphrase READ privateKeyPassphrase NOTIFY privateKeyPassphraseChanged)
    Q_PROPERTY(bool roaming READ roaming NOTIFY roamingChanged)
    Q_PROPERTY(QString technicalName READ technicalName NOTIFY technicalNameChanged)

public:
    enum SecurityType {
        SecurityUnknown = 0,
        SecurityNone = 1,
        SecurityWEP = 2,
        SecurityPSK = 3,
        SecurityIEEE802 = 4,
    };
    Q_ENUM(SecurityType)

    /** Asks for the service's properties; they arrive as a refresh's do. */
    explicit CDBService(const QString &path, QObject *parent = nullptr);
    /** A service whose properties were just read: taken as a refresh's answer, without asking again. */
    CDBService(const QString &path, const QVariantMap &properties, QObject *parent = nullptr);

    /**
     * The network interface of the default route, from the kernel's IPv4 routing table and then the
     * IPv6 one; empty when neither names one.
     */
    static QString defaultRouteInterface();
    /** Where the two routing tables are read; the kernel's files unless set otherwise. */
    static void setRouteFiles(const QString &ipv4File, const QString &ipv6File);

    QString path() const { return m_path; }
    bool isDefault() const { return m_isDefault; }
    /** The value under the name with its first letter in upper case; invalid when absent. */
    QVariant property(const QString &name) const;

    QString name() const;
    QString state() const;
    QString type() const;
    uint strength() const;
    bool autoConnect() const;
    bool valid() const;
    bool favorite() const;
    bool connected() const;
    bool connecting() const;
    QStringList nameservers() const;
    QStringList nameserversConfig() const;
    QStringList timeservers() const;
    QStringList timeserversConfig() const;
    QStringList domains() const;
    QStringList domainsConfig() const;
    QVariantMap ipv4() const;
    QVariantMap ipv4Config() const;
    QVariantMap ipv6() const;
    QVariantMap ipv6Config() const;
    QString bssid() const;
    bool hidden() const;
    QStringList security() const;
    int securityType() const;
    QString privateKey() const;
    uint maxRate() const;
    ushort frequency() const;
    QString encryptionMode() const;
    QString privateKeyPassphrase() const;
    bool roaming() const;
    QString technicalName() const;

public slots:
    /** Asks for the properties again; the answer recomputes the default flag. */
    void refresh();

signals:
    void nameChanged(const QString &name);
    void stateChanged(const QString &state);
    void typeChanged(const QString &type);
    void strengthChanged(uint strength);
    void autoConnectChanged(bool autoConnect);
    void validChanged(bool valid);
    void favoriteChanged(bool favorite);
    void connectedChanged(bool connected);
    void connectingChanged(bool connecting);
    void nameserversChanged(const QStringList &nameservers);
    void nameserversConfigChanged(const QStringList &nameserversConfig);
    void timeserversChanged(const QStringList &timeservers);
    void timeserversConfigChanged(const QStringList &timeserversConfig);
    void domainsChanged(const QStringList &domains);
    void domainsConfigChanged(const QStringList &domainsConfig);
    void ipv4Changed(const QVariantMap &ipv4);
    void ipv4ConfigChanged(const QVariantMap &ipv4Config);
    void ipv6Changed(const QVariantMap &ipv6);
    void ipv6ConfigChanged(const QVariantMap &ipv6Config);
    void bssidChanged(const QString &bssid);
    void hiddenChanged(bool hidden);
    void securityChanged(const QStringList &security);
    void securityTypeChanged(int securityType);
    void privateKeyChanged(const QString &privateKey);
    void maxRateChanged(uint maxRate);
    void frequencyChanged(ushort frequency);
    void encryptionModeChanged(const QString &encryptionMode);
    void privateKeyPassphraseChanged(const QString &privateKeyPassphrase);
    void roamingChanged(bool roaming);
    void technicalNameChanged(const QString &technicalName);

    void propertyChanged(const QString &name, const QVariant &value);
    /** After each successful refresh. */
    void propertyUpdated();
    void defaultChanged(bool isDefault);

private slots:
    void onPropertyChanged(const QString &name, const QDBusVariant &val);

private:
    void subscribe();
    void apply(const QVariantMap &properties);

    QString m_path;
    QVariantMap m_properties;
    bool m_isDefault = false;
    /** Names announced since the last refresh was asked for: their values are newer than its answer. */
    QSet<QString> m_announced;
};
