#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QSet>
#include <QVariantMap>

/** Mirror of one technology (kind of network) of the connection manager, above all whether it is powered. */
class CDBTechnology : public QObject
{
    Q_OBJECT

public:
    /** Asks for the technology's properties; each that arrives is announced with propertyChanged. */
    explicit CDBTechnology(const QString &path, QObject *parent = nullptr);

    QString path() const { return m_path; }
    /** "wifi" for "/net/connman/technology/wifi". */
    QString name() const;
    QVariant property(const QString &key) const;

signals:
    void propertyChanged(const QString &name);

private slots:
    void onPropertyChanged(const QString &name, const QDBusVariant &value);

private:
    QString m_path;
    QVariantMap m_properties;
    QSet<QString> m_announced;
};
