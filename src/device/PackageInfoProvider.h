/*
 * Holds what is known of one package and exposes it as read-only properties around a writable id.
 * The properties share notify signals in groups that follow the moment their values arrive: parts
 * of the id first, then details and status in whichever order the queries answer. Writing the id
 * starts the work, and errors of both queries end in the same flag and text.
 */
#pragma once

#include "device/packagekit/PackageKitTypes.h"

#include <QObject>

namespace PackageKitAdaptor {
class Transaction;
}

/** Details and installation status of one package, given by its package manager id. */
class PackageInfoProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString packageId READ packageId WRITE setPackageId NOTIFY packageIdChanged)
    Q_PROPERTY(QString name READ name NOTIFY generalDataChanged)
    Q_PROPERTY(QString version READ version NOTIFY generalDataChanged)
    Q_PROPERTY(QString architecture READ architecture NOTIFY generalDataChanged)
    Q_PROPERTY(QString description READ description NOTIFY detailDataChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY detailDataChanged)
    Q_PROPERTY(QString license READ license NOTIFY detailDataChanged)
    Q_PROPERTY(QString url READ url NOTIFY detailDataChanged)
    Q_PROPERTY(QString size READ size NOTIFY detailDataChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY hasErrorChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY hasErrorChanged)

public:
    explicit PackageInfoProvider(QObject *parent = nullptr);

    QString packageId() const { return m_packageId; }
    /** Ignored while an earlier id's queries still run. */
    void setPackageId(const QString &packageId);

    QString name() const { return m_name; }
    QString version() const { return m_version; }
    QString architecture() const { return m_architecture; }
    QString description() const { return m_description; }
    QString summary() const { return m_summary; }
    QString license() const { return m_license; }
    QString url() const { return m_url; }
    QString size() const;
    QString status() const { return m_status; }
    bool hasError() const { return m_hasError; }
    QString errorString() const { return m_errorString; }

    /** A byte count as "1.50 KiB", "4.77 MiB", ... */
    static QString sizeText(quint64 bytes);
    /** The translated status text of a package's info number. */
    static QString statusText(PackageKitAdaptor::Info info);

signals:
    void packageIdChanged();
    /* Emitted inside setPackageId, before the queries start, since name, version and architecture
       are cut from the id. */
    void generalDataChanged();
    void detailDataChanged();
    void statusChanged();
    /* Emitted when an id is accepted, even if the flag was already false, and again for a
       transaction that fails, so up to three times per id. */
    void hasErrorChanged();

private:
    void handleExit(PackageKitAdaptor::Exit exit);

    QString m_architecture;
    QString m_description;
    QString m_errorString;
    bool m_hasError = false;
    QString m_license;
    QString m_name;
    QString m_packageId;
    /* Set from the request until its finished signal; setPackageId refuses a new id while this or
       m_resolveTransaction is set. */
    PackageKitAdaptor::Transaction *m_detailsTransaction = nullptr;
    /* Kept in bytes; size() turns it into text on reading, so before details arrive it reads "0.00
       KiB". */
    quint64 m_size = 0;
    /* Stays empty until the resolve query reports exactly the requested id. */
    QString m_status;
    QString m_summary;
    PackageKitAdaptor::Transaction *m_resolveTransaction = nullptr;
    QString m_version;
    QString m_url;
};
