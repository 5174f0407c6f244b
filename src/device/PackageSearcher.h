/*
 * Offers a package search to QML: one call starts it, and properties report its progress, outcome
 * and matches. The transaction pointer is the running state itself, so no separate flag has to be
 * kept in step with it.
 */
#pragma once

#include <QObject>
#include <QVariantList>

namespace PackageKitAdaptor {
class Transaction;
}

/** Searches the package manager's packages by a text and lists the matches. */
class PackageSearcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool daemonRunning READ daemonRunning NOTIFY daemonRunningChanged)
    Q_PROPERTY(QVariantList packageList READ packageList NOTIFY packageListChanged)
    Q_PROPERTY(bool searchFailed READ searchFailed NOTIFY searchFailedChanged)
    Q_PROPERTY(bool searchSucceeded READ searchSucceeded NOTIFY searchSucceededChanged)
    Q_PROPERTY(bool searchRunning READ searchRunning NOTIFY searchRunningChanged)
    Q_PROPERTY(QString searchString READ searchString NOTIFY searchStringChanged)

public:
    explicit PackageSearcher(QObject *parent = nullptr);

    Q_INVOKABLE bool daemonRunning() const { return m_daemonRunning; }
    Q_INVOKABLE QVariantList packageList() const { return m_packageList; }
    Q_INVOKABLE bool searchFailed() const;
    Q_INVOKABLE bool searchSucceeded() const;
    Q_INVOKABLE bool searchRunning() const { return m_searchTransaction != nullptr; }
    Q_INVOKABLE QString searchString() const { return m_searchString; }

    /** Ignored while a search runs; a blank text only empties the list. */
    Q_INVOKABLE void searchPackageByName(const QString &name);

signals:
    void daemonRunningChanged();
    void packageListChanged();
    void searchFailedChanged();
    void searchSucceededChanged();
    void searchRunningChanged();
    void searchStringChanged();

private:
    /* Starts with the daemon's state at construction and then follows its runningChanged signal. */
    bool m_daemonRunning = false;
    /* One QVariantMap per match, with the keys status, packageId, name, version, architecture and
       summary; it fills up during a search, before packageListChanged is emitted. */
    QVariantList m_packageList;
    QString m_searchString;
    /* Null when no search runs; set by searchPackageByName and reset by the finished handler. */
    PackageKitAdaptor::Transaction *m_searchTransaction = nullptr;
};
