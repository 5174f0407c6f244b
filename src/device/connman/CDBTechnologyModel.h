#pragma once

#include "ConnmanDBusTypes.h"

#include <QAbstractListModel>
#include <QDBusVariant>
#include <QMap>
#include <QTimer>

class CDBService;

/**
 * The services of one technology, in path order, kept current while Wi-Fi is powered, with a
 * periodic Wi-Fi scan. Power and scan always concern the Wi-Fi technology, whatever the name.
 */
class CDBTechnologyModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool powered READ powered NOTIFY poweredChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    enum Roles {
        NetworkServiceRole = Qt::UserRole + 1,
    };

    static constexpr int scanIntervalMs = 3000;

    /** Runs init() from the event loop. */
    explicit CDBTechnologyModel(QObject *parent = nullptr);

    QString name() const { return m_name; }
    bool powered() const { return m_powered; }
    bool available() const { return m_available; }
    bool isScanning() const { return m_scanTimer.isActive(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void init();

public slots:
    void setName(const QString &name);
    /** Brings the list in line with the connection manager's services; only while powered. */
    void requestScan();

signals:
    void nameChanged(const QString &name);
    void poweredChanged(bool powered);
    void availableChanged(bool available);

private slots:
    void onTechWiFiChanged(const QString &name, const QDBusVariant &val);
    void onServicesChanged(const ServiceList &changed, const DBusObjectList &removed);
    void scanWifi();

private:
    /** Brings the rows in line with the service list and refreshes every service kept. */
    void takeServices(const ServiceList &listed);
    int rowOf(const QString &path) const;
    void insertService(const QString &path);
    void removeService(const QString &path);

    QString m_name;
    QMap<QString, CDBService *> m_services;
    bool m_powered = false;
    bool m_available = false;
    QTimer m_scanTimer;
};
