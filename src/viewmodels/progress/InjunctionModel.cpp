/*
 * Presents one injunction and its violations, with a text search over them. setInjunction must
 * come before loadViolations, which does nothing without an injunction. A loaded list passes
 * through setViolations into m_violations, and applySearch derives m_filteredViolations from it;
 * the index-based getters and selectViolation address that filtered list, not the full one. One
 * load runs at a time: a request for another injunction waits in m_pendingLoad, and each reply is
 * checked against the current injunction before it is shown. Changes made in ViolationModel are
 * copied back into the list by id.
 */
#include "InjunctionModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "viewmodels/progress/ViolationModel.h"

#include <QDebug>

namespace {
// Silent loads (without a completion) report a missing network once until a load succeeds.
bool noNetworkMessageShown = false;

// Used both for display and for the text that applySearch matches, so dates are searched in the
// form the user sees: 5 March 2024 is 05.03.2024.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
} // namespace

InjunctionModel::InjunctionModel(InfoConnectionsModel *infoConnectionsModel,
                                 NetworkStateInteractor *networkStateInteractor, GlobalRouter *router,
                                 InjunctionsListInteractor *interactor, ViolationModel *violationModel)
    : m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_router(router)
    , m_interactor(interactor)
    , m_violationModel(violationModel)
{
    // Both signals end in takeViolation. The first handler reads the violation from
    // ViolationModel, the second receives it with the signal.
    connect(m_violationModel, &ViolationModel::attachmentsUpdated, this, &InjunctionModel::updateChangedViolation);
    connect(m_violationModel, &ViolationModel::violationReturned, this, &InjunctionModel::takeViolation);
}

// Only the header data changes here. The violations held stay as they are until loadViolations is
// called for the new injunction.
void InjunctionModel::setInjunction(const boost::optional<ServerInjunctionData> &injunction)
{
    m_injunction = injunction;
    emit injunctionUpdated();
}

QString InjunctionModel::plannedFixDate() const
{
    return m_injunction ? m_injunction->plannedFixDate.toString(kDateFormat) : QString();
}

int InjunctionModel::notFixedViolationsCount() const
{
    return m_injunction ? m_injunction->notFixedViolationsCount : 0;
}

int InjunctionModel::totalViolationsCount() const
{
    return m_injunction ? m_injunction->totalViolationsCount : 0;
}

QString InjunctionModel::knoName() const
{
    return m_injunction ? m_injunction->knoName : QString();
}

QString InjunctionModel::typeOfControl() const
{
    return m_injunction ? m_injunction->typeOfControl : QString();
}

QString InjunctionModel::typeOfEvent() const
{
    return m_injunction ? m_injunction->typeOfEvent : QString();
}

QString InjunctionModel::erknmKnmId() const
{
    return m_injunction ? m_injunction->erknmKnmId : QString();
}

QString InjunctionModel::address() const
{
    return m_injunction ? m_injunction->address : QString();
}

QString InjunctionModel::issueDate() const
{
    return m_injunction ? m_injunction->issueDate.toString(kDateFormat) : QString();
}

// Bounds check shared by the index-based methods, with null for an index outside the filtered
// list. The pointer refers into m_filteredViolations, so use it at once: the next applySearch or
// clear invalidates it.
const ServerViolationData *InjunctionModel::filtered(int index) const
{
    if (index < 0 || index >= m_filteredViolations.size())
        return nullptr;
    return &m_filteredViolations.at(index);
}

QString InjunctionModel::label(const ServerViolationData &violation) const
{
    return tr("Нарушение №%1").arg(violation.indexNumber);
}

QString InjunctionModel::violationLabel(int index) const
{
    const ServerViolationData *violation = filtered(index);
    return violation ? label(*violation) : QString();
}

QString InjunctionModel::violationStatus(int index) const
{
    const ServerViolationData *violation = filtered(index);
    return violation ? violationStatusText(int(violation->status)) : QString();
}

QString InjunctionModel::violationPlannedFixDate(int index) const
{
    const ServerViolationData *violation = filtered(index);
    return violation ? violation->plannedFixDate.toString(kDateFormat) : QString();
}

QString InjunctionModel::violationDescription(int index) const
{
    const ServerViolationData *violation = filtered(index);
    return violation ? violation->description : QString();
}

// With a callback the load is blocking: it shows the busy indicator and reports a missing network
// each time. Without one it is silent and reports that only once. The callback runs only when a
// list was received for the injunction still selected.
void InjunctionModel::loadViolations(std::function<void()> onComplete)
{
    if (!m_injunction)
        return;
    const QString injunctionId = m_injunction->id;
    // A repeated request for the injunction already being loaded is not queued. For another one
    // only the latest request is kept. The optional is set even when onComplete is empty, so a
    // silent load can wait too.
    if (m_isLoading) {
        // The reply under way belongs to another injunction: this load runs when it is in.
        if (injunctionId != m_loadingInjunctionId)
            m_pendingLoad = onComplete;
        return;
    }
    m_isLoading = true;
    m_loadingInjunctionId = injunctionId;
    const bool blocking = bool(onComplete);
    if (blocking)
        m_infoConnectionsModel->showBusyIndicatorUi();

    if (!m_networkStateInteractor->isNetworkAvailable()) {
        // Offline, the list is emptied and its owner forgotten together, so m_shownInjunctionId
        // never names an injunction whose violations are no longer held.
        m_shownInjunctionId.clear();
        setViolations(QList<ServerViolationData>());
        if (blocking) {
            m_infoConnectionsModel->hideBusyIndicatorUi();
            m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        } else if (!noNetworkMessageShown) {
            m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
            noNetworkMessageShown = true;
        }
        // Released last: setViolations emits violationsUpdated, and a listener that asks for the
        // same load in response is turned away instead of recursing.
        m_isLoading = false;
        return;
    }

    m_interactor->loadViolations(
        injunctionId,
        [this, injunctionId, onComplete, blocking](const QList<ServerViolationData> &violations) {
            noNetworkMessageShown = false;
            // The selection changed or was cleared while the request ran. The list is dropped, and
            // finishLoad starts the waiting request if there is one.
            if (!m_injunction || m_injunction->id != injunctionId) {
                if (blocking)
                    m_infoConnectionsModel->hideBusyIndicatorUi();
                finishLoad();
                return;
            }
            m_shownInjunctionId = injunctionId;
            setViolations(violations);
            if (onComplete)
                onComplete();
            if (blocking)
                m_infoConnectionsModel->hideBusyIndicatorUi();
            // The reply matches the current injunction, so a waiting request is outdated. Example:
            // A is loading, B is selected and queued, then A is selected again; B's load is no
            // longer wanted.
            m_pendingLoad.reset();
            m_isLoading = false;
        },
        [this, injunctionId, blocking](const QString &message) {
            if (blocking)
                m_infoConnectionsModel->hideBusyIndicatorUi();
            if (!m_injunction || m_injunction->id != injunctionId) {
                finishLoad();
                return;
            }
            qWarning() << "Loading the violations of the injunction failed:" << message;
            // Unlike the missing network message, this one is shown for silent loads as well, each
            // time.
            m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось загрузить список нарушений"));
            // A failed reload keeps this injunction's violations; another injunction's are not shown under it.
            if (m_shownInjunctionId != injunctionId)
                setViolations(QList<ServerViolationData>());
            m_pendingLoad.reset();
            m_isLoading = false;
        });
}

// m_isLoading is left alone because a request may still be running. A load for a different
// injunction asked for before that reply arrives is queued and started by finishLoad.
void InjunctionModel::clear()
{
    // A reply under way finds no injunction and changes nothing.
    m_pendingLoad.reset();
    m_injunction.reset();
    m_shownInjunctionId.clear();
    m_violations.reset();
    m_filteredViolations.clear();
    m_searchQuery.clear();
    emit injunctionUpdated();
    emit violationsUpdated();
}

void InjunctionModel::finishLoad()
{
    // Must be lowered before loadViolations is called below, which would otherwise see a load
    // under way and not start.
    m_isLoading = false;
    if (!m_pendingLoad)
        return;
    // Copied out and reset first, so that the slot is free again for a request made while this
    // load runs. The restarted load reads the injunction selected now, not the one selected when
    // it was queued.
    const std::function<void()> pending = *m_pendingLoad;
    m_pendingLoad.reset();
    loadViolations(pending);
}

void InjunctionModel::setViolations(const boost::optional<QList<ServerViolationData>> &violations)
{
    m_violations = violations;
    // If the violation open in ViolationModel is in the new list, it is replaced with the fresh
    // data so the card and the list agree. When its id is absent, the card keeps what it has.
    const boost::optional<ServerViolationData> shown = m_violationModel->violation();
    if (shown && m_violations) {
        for (const ServerViolationData &violation : *m_violations) {
            if (violation.id == shown->id) {
                m_violationModel->setViolation(violation);
                break;
            }
        }
    }
    applySearch();
    emit violationsUpdated();
}

// Rebuilds the filtered list from the full one, keeping its order. A violation stays if one of its
// texts contains the query, ignoring case: "№3" finds violation 3 but also 30. An empty query is
// contained in each text, so it keeps the whole list. The break adds a violation once even if
// several texts match.
void InjunctionModel::applySearch()
{
    if (!m_violations)
        return;
    m_filteredViolations.clear();
    for (const ServerViolationData &violation : *m_violations) {
        const QStringList texts{label(violation), violation.requirement,
                                violation.plannedFixDate.toString(kDateFormat),
                                violationStatusText(int(violation.status)), violation.description};
        for (const QString &text : texts) {
            if (text.contains(m_searchQuery, Qt::CaseInsensitive)) {
                m_filteredViolations.append(violation);
                break;
            }
        }
    }
}

void InjunctionModel::setSearchQuery(const QString &searchQuery)
{
    // Kept across loads, so a list that arrives later is filtered by the same query until clear
    // empties it.
    m_searchQuery = searchQuery;
    applySearch();
    emit violationsUpdated();
}

void InjunctionModel::selectViolation(int index)
{
    const ServerViolationData *violation = filtered(index);
    if (!violation) {
        // An index outside the filtered list empties the card's model and opens no page, so an
        // earlier violation is not left selected.
        m_violationModel->setViolation(boost::none);
        return;
    }
    m_violationModel->setViolation(*violation);
    emit m_router->push(QStringLiteral("violationCardPage"));
}

void InjunctionModel::updateChangedViolation()
{
    const boost::optional<ServerViolationData> changed = m_violationModel->violation();
    if (changed)
        takeViolation(*changed);
}

void InjunctionModel::takeViolation(const ServerViolationData &changed)
{
    // Another injunction's list holds no violation of this id.
    if (!m_violations)
        return;
    for (ServerViolationData &violation : *m_violations) {
        if (violation.id == changed.id) {
            violation = changed;
            // The copy in the filtered list is separate and needs rebuilding. The changed
            // violation may also drop out of it, for example when its new status no longer matches
            // the query.
            applySearch();
            emit violationsUpdated();
            return;
        }
    }
}

// Looks through the full list, so the search does not affect the answer. It relies on loaded
// violations, not on the injunction's own count, and is false until a list has been set.
bool InjunctionModel::notFixedViolationsExists() const
{
    if (!m_violations)
        return false;
    for (const ServerViolationData &violation : *m_violations) {
        if (violation.status == ViolationStatus::NotFixed || violation.status == ViolationStatus::NotFixedAgain)
            return true;
    }
    return false;
}
