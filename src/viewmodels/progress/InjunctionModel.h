#pragma once

#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QObject>

#include <functional>

class GlobalRouter;
class InfoConnectionsModel;
class InjunctionsListInteractor;
class NetworkStateInteractor;
class ViolationModel;

/**
 * The injunction card: one injunction's header, its violations with a free-text search over them,
 * and the choice of the violation the violation card shows.
 */
class InjunctionModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString plannedFixDate READ plannedFixDate NOTIFY injunctionUpdated)
    Q_PROPERTY(int notFixedViolationsCount READ notFixedViolationsCount NOTIFY injunctionUpdated)
    Q_PROPERTY(int totalViolationsCount READ totalViolationsCount NOTIFY injunctionUpdated)
    Q_PROPERTY(QString knoName READ knoName NOTIFY injunctionUpdated)
    Q_PROPERTY(QString typeOfControl READ typeOfControl NOTIFY injunctionUpdated)
    Q_PROPERTY(QString typeOfEvent READ typeOfEvent NOTIFY injunctionUpdated)
    Q_PROPERTY(QString erknmKnmId READ erknmKnmId NOTIFY injunctionUpdated)
    Q_PROPERTY(QString address READ address NOTIFY injunctionUpdated)
    Q_PROPERTY(QString issueDate READ issueDate NOTIFY injunctionUpdated)

public:
    InjunctionModel(InfoConnectionsModel *infoConnectionsModel, NetworkStateInteractor *networkStateInteractor,
                    GlobalRouter *router, InjunctionsListInteractor *interactor, ViolationModel *violationModel);

    void setInjunction(const boost::optional<ServerInjunctionData> &injunction);
    boost::optional<ServerInjunctionData> injunction() const { return m_injunction; }
    void setViolations(const boost::optional<QList<ServerViolationData>> &violations);
    boost::optional<QList<ServerViolationData>> violations() const { return m_violations; }

    Q_INVOKABLE QString plannedFixDate() const;
    Q_INVOKABLE int notFixedViolationsCount() const;
    Q_INVOKABLE int totalViolationsCount() const;
    Q_INVOKABLE QString knoName() const;
    Q_INVOKABLE QString typeOfControl() const;
    Q_INVOKABLE QString typeOfEvent() const;
    Q_INVOKABLE QString erknmKnmId() const;
    Q_INVOKABLE QString address() const;
    Q_INVOKABLE QString issueDate() const;

    Q_INVOKABLE int violationsCount() const { return m_filteredViolations.size(); }
    Q_INVOKABLE QString violationLabel(int index) const;
    Q_INVOKABLE QString violationStatus(int index) const;
    Q_INVOKABLE QString violationPlannedFixDate(int index) const;
    Q_INVOKABLE QString violationDescription(int index) const;
    Q_INVOKABLE void loadViolations(std::function<void()> onComplete = {});
    Q_INVOKABLE void selectViolation(int index);
    Q_INVOKABLE void setSearchQuery(const QString &searchQuery);
    Q_INVOKABLE QString searchQuery() const { return m_searchQuery; }
    Q_INVOKABLE bool notFixedViolationsExists() const;
    /** Forgets the injunction, its violations and the search: another user signs in. */
    void clear();

signals:
    void violationsUpdated();
    void injunctionUpdated();

protected slots:
    void updateChangedViolation();
    /** Puts a violation the server answered for in place of the listed one with its id. */
    void takeViolation(const ServerViolationData &changed);

private:
    const ServerViolationData *filtered(int index) const;
    QString label(const ServerViolationData &violation) const;
    void applySearch();
    /** Ends the load under way; a reply for an injunction no longer shown starts the one asked meanwhile. */
    void finishLoad();

    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    GlobalRouter *m_router;
    InjunctionsListInteractor *m_interactor;
    ViolationModel *m_violationModel;
    boost::optional<ServerInjunctionData> m_injunction;
    boost::optional<QList<ServerViolationData>> m_violations;
    QList<ServerViolationData> m_filteredViolations;
    QString m_searchQuery;
    bool m_isLoading = false;
    // The injunction the load under way is for, and a load asked for another one meanwhile.
    QString m_loadingInjunctionId;
    /** The injunction whose violations the card shows, once a load of them came in. */
    QString m_shownInjunctionId;
    boost::optional<std::function<void()>> m_pendingLoad;
};
