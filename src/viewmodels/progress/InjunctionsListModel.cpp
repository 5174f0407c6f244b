/*
 * Holds the injunctions as a flat Qt list model: loads them through the interactor, orders them,
 * serves them by role and opens a chosen row in the injunction card. m_isLoading lets one load
 * through at a time, and m_generation marks replies that clear() has made out of date.
 * applyLoaded() replaces the rows inside a model reset and then gives the card the fresh record of
 * the injunction it holds. A row counts as viewed here only after the server has accepted the
 * mark.
 */
#include "InjunctionsListModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "storage/settings/SettingsStore.h"
#include "viewmodels/progress/InjunctionModel.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>

namespace {
// Background loads report a missing network once until a load succeeds.
bool noNetworkMessageShown = false;
} // namespace

InjunctionsListModel::InjunctionsListModel(InfoConnectionsModel *infoConnectionsModel,
                                           NetworkStateInteractor *networkStateInteractor, GlobalRouter *router,
                                           InjunctionsListInteractor *interactor, InjunctionModel *injunctionModel,
                                           SettingsStore *settings, QObject *parent)
    : QAbstractListModel(parent)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_router(router)
    , m_interactor(interactor)
    , m_injunctionModel(injunctionModel)
    , m_settings(settings)
{
}

int InjunctionsListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : m_injunctions.size();
}

QVariant InjunctionsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_injunctions.size())
        return QVariant();
    const ServerInjunctionData &injunction = m_injunctions.at(index.row());
    switch (role) {
    case TotalViolationsCount:
        return injunction.totalViolationsCount;
    case NotFixedViolationsCount:
        return injunction.notFixedViolationsCount;
    case TypeOfControl:
        return injunction.typeOfControl;
    case ErknmKnmId:
        return injunction.erknmKnmId;
    case PlannedFixDate:
        // Text for showing, such as "05.03.2024"; PlannedDate below gives the date itself, which
        // sorts by time where this text would sort by day first.
        return injunction.plannedFixDate.toString(QStringLiteral("dd.MM.yyyy"));
    case FakeRoleForHelp:
        return QStringLiteral("fakeRoleForHelp");
    case Status:
        return injunction.status;
    case KnoName:
        return injunction.knoName;
    case TypeOfEvent:
        return injunction.typeOfEvent;
    case Address:
        return injunction.address;
    case PlannedDate:
        return injunction.plannedFixDate;
    case IssueDate:
        return injunction.issueDate;
    case HaveAwaitingEvaluation:
        return injunction.haveAwaitingEvaluationViolation;
    case HaveFixed:
        return injunction.haveFixedViolation;
    case HaveNotFixed:
        return injunction.haveNotFixedViolation;
    case HaveSuccessfullyAppealed:
        return injunction.haveSuccessfullyAppealedViolation;
    case FederalSubjectName:
        return injunction.federalSubjectName;
    case IsViewed:
        return injunction.isViewed;
    default:
        qInfo() << "Invalid role:" << role;
        return QVariant();
    }
}

QHash<int, QByteArray> InjunctionsListModel::roleNames() const
{
    // The standard names stay in the table, but data() has no case for their roles and answers
    // them with an empty value.
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    // A new role needs three entries: in Roles, in data() and here, where delegates find it by
    // name.
    roles.insert(TotalViolationsCount, "totalViolationsCount");
    roles.insert(NotFixedViolationsCount, "notFixedViolationsCount");
    roles.insert(TypeOfControl, "typeOfControl");
    roles.insert(ErknmKnmId, "erknmKnmId");
    roles.insert(PlannedFixDate, "plannedFixDate");
    roles.insert(FakeRoleForHelp, "fakeRoleForHelp");
    roles.insert(Status, "status");
    roles.insert(KnoName, "knoName");
    roles.insert(TypeOfEvent, "typeOfEvent");
    roles.insert(Address, "address");
    roles.insert(PlannedDate, "plannedDate");
    roles.insert(IssueDate, "issueDate");
    roles.insert(HaveAwaitingEvaluation, "haveAwaitingEvaluation");
    roles.insert(HaveFixed, "haveFixed");
    roles.insert(HaveNotFixed, "haveNotFixed");
    roles.insert(HaveSuccessfullyAppealed, "haveSuccessfullyAppealed");
    roles.insert(FederalSubjectName, "federalSubjectName");
    roles.insert(IsViewed, "isViewed");
    return roles;
}

// With blockInput the busy indicator covers the load and a missing network is told each time;
// without it that message shows once until a load succeeds. A call made while a load runs is
// dropped together with its callback, and a failed load does not run the callback either.
void InjunctionsListModel::loadInjunctions(bool blockInput, std::function<void()> onCompleteGetInjunctions)
{
    if (m_isLoading)
        return;
    // Each way out must give this back, or later loads would return at the test above: here, on an
    // error, in applyLoaded() and in clear().
    m_isLoading = true;
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_isLoading = false;
        if (blockInput) {
            m_infoConnectionsModel->showBusyIndicatorUi();
            m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
            m_infoConnectionsModel->hideBusyIndicatorUi();
        } else if (!noNetworkMessageShown) {
            m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
            noNetworkMessageShown = true;
        }
        return;
    }
    if (blockInput)
        m_infoConnectionsModel->showBusyIndicatorUi();
    // The callbacks keep this copy: if clear() raises m_generation from 0 to 1 meanwhile, the kept
    // 0 no longer matches.
    const int generation = m_generation;
    // A reply that comes after clear: only the busy level it opened is closed.
    const auto isStale = [this, blockInput, generation] {
        if (generation == m_generation)
            return false;
        // m_isLoading is left alone: clear() has reset it, and a newer load may hold it by now.
        if (blockInput)
            m_infoConnectionsModel->hideBusyIndicatorUi();
        return true;
    };
    m_interactor->loadInjunctions(
        [this, blockInput, onCompleteGetInjunctions, isStale](const QList<ServerInjunctionData> &injunctions) {
            if (!isStale())
                applyLoaded(injunctions, blockInput, onCompleteGetInjunctions);
        },
        [this, blockInput, isStale](const QString &message) {
            if (isStale())
                return;
            m_infoConnectionsModel->showErrorMessageUi(message);
            m_isLoading = false;
            if (blockInput)
                m_infoConnectionsModel->hideBusyIndicatorUi();
        });
}

// Sorting falls inside the reset, so views never see the unsorted rows. The loading flag and the
// busy indicator are released before onComplete, which can therefore read the new rows and start
// another load.
void InjunctionsListModel::applyLoaded(const QList<ServerInjunctionData> &injunctions, bool blockInput,
                                       const std::function<void()> &onComplete)
{
    // Compared before the rows are replaced, and by size alone: 5 rows giving way to 6 raise the
    // signal, 5 to 5 others do not.
    if (injunctions.size() != m_injunctions.size() && !blockInput)
        emit listUpdatedInBackground();
    beginResetModel();
    m_injunctions = injunctions;
    sortItems();
    endResetModel();
    m_isLoading = false;
    if (blockInput)
        m_infoConnectionsModel->hideBusyIndicatorUi();
    if (onComplete)
        onComplete();
    noNetworkMessageShown = false;

    // The card holds a copy, so it is handed the new record with the same id. If the id is gone
    // from the list, the card keeps what it had.
    const boost::optional<ServerInjunctionData> selected = m_injunctionModel->injunction();
    if (!selected)
        return;
    for (const ServerInjunctionData &injunction : qAsConst(m_injunctions)) {
        if (injunction.id == selected->id) {
            m_injunctionModel->setInjunction(injunction);
            return;
        }
    }
}

// Puts injunctions with haveNotFixedViolation first and orders each group by days from today. The
// stable steps keep the loaded order among equals. Views are not told from here, so the call
// belongs inside a reset.
void InjunctionsListModel::sortItems()
{
    // Today is taken once: a date read at each comparison could change order midway through the sort.
    const QDate today = QDate::currentDate();
    // Past and future weigh the same: on the 10th, a date on the 8th gives 2 and one on the 13th
    // gives 3. An invalid date gives 0 and stands with those due today.
    const auto distance = [today](const ServerInjunctionData &injunction) {
        return injunction.plannedFixDate.isValid() ? std::llabs(today.daysTo(injunction.plannedFixDate)) : 0LL;
    };
    // The iterator is the start of the second group; sorting up to it and from it keeps a nearer
    // date from crossing between groups.
    const auto notFixedEnd = std::stable_partition(
        m_injunctions.begin(), m_injunctions.end(),
        [](const ServerInjunctionData &injunction) { return injunction.haveNotFixedViolation; });
    const auto nearer = [&distance](const ServerInjunctionData &a, const ServerInjunctionData &b) {
        return distance(a) < distance(b);
    };
    std::stable_sort(m_injunctions.begin(), notFixedEnd, nearer);
    std::stable_sort(notFixedEnd, m_injunctions.end(), nearer);
}

void InjunctionsListModel::selectInjunction(int index)
{
    if (index < 0 || index >= m_injunctions.size()) {
        // An index such as -1 clears the card's choice and opens no page.
        m_injunctionModel->setInjunction(boost::none);
        return;
    }
    openRow(index);
}

// Searches only the rows held now and starts no load, so an id not among them gets the message.
void InjunctionsListModel::selectInjunction(const QString &id)
{
    for (int row = 0; row < m_injunctions.size(); ++row) {
        if (m_injunctions.at(row).id == id) {
            openRow(row);
            return;
        }
    }
    m_infoConnectionsModel->showInfoMessageUi(tr("Предписание с таким номером отсутствует."));
}

void InjunctionsListModel::openRow(int row)
{
    m_injunctionModel->setInjunction(m_injunctions.at(row));
    // The callback holds the card and the router but no row, as the list may have changed by then.
    // It empties the search before the page is pushed.
    InjunctionModel *card = m_injunctionModel;
    GlobalRouter *router = m_router;
    m_injunctionModel->loadViolations([card, router] {
        card->setSearchQuery(QString());
        emit router->push(QStringLiteral("injunctionCardPage"));
    });
    if (!m_injunctions.at(row).isViewed)
        setInjunctionToViewed(row);
}

void InjunctionsListModel::setInjunctionToViewed(int index)
{
    if (index < 0 || index >= m_injunctions.size())
        return;
    // The reply finds the row by id, since a reload may have moved it, say from row 2 to row 0. If
    // the list was emptied meanwhile, nothing changes.
    const QString id = m_injunctions.at(index).id;
    m_interactor->setInjunctionViewed(
        id,
        [this, id] {
            for (int row = 0; row < m_injunctions.size(); ++row) {
                if (m_injunctions.at(row).id == id) {
                    m_injunctions[row].isViewed = true;
                    // The bare name would mean the int parameter of the method, hence this->.
                    const QModelIndex changed = this->index(row, 0);
                    emit dataChanged(changed, changed, {});
                    return;
                }
            }
        },
        [](const QString &) {});
}

// With the setting off the entry is hidden without a load. If the load fails or another one is
// running, no signal goes out and the visibility stays as it was.
void InjunctionsListModel::checkHasNotFixedInjunctions()
{
    if (!m_settings->isInjunctionsEnabled()) {
        emit injunctionsVisibilityChanged(false);
        return;
    }
    loadInjunctions(false, [this] {
        const bool found = std::any_of(m_injunctions.cbegin(), m_injunctions.cend(),
                                       [](const ServerInjunctionData &injunction) {
                                           // Wider than the test in sortItems(): awaiting
                                           // evaluation or a count above 0 is enough.
                                           return injunction.haveNotFixedViolation
                                               || injunction.haveAwaitingEvaluationViolation
                                               || injunction.notFixedViolationsCount > 0;
                                       });
        emit injunctionsVisibilityChanged(found);
    });
}

int InjunctionsListModel::notViewedInjunctionsCount()
{
    return int(std::count_if(m_injunctions.cbegin(), m_injunctions.cend(),
                             [](const ServerInjunctionData &injunction) { return !injunction.isViewed; }));
}

// With 3 unviewed at reset() and 5 after the next load this gives 2; while the list is still empty
// it gives -3.
int InjunctionsListModel::checkNewInjunctionsCount()
{
    return notViewedInjunctionsCount() - m_notViewedCountOnReset;
}

void InjunctionsListModel::clear()
{
    // The load under way is not stopped; its reply is made stale, and with the flag down the next
    // load need not wait for it.
    ++m_generation;
    m_isLoading = false;
    beginResetModel();
    m_injunctions.clear();
    m_notViewedCountOnReset = 0;
    endResetModel();
    emit injunctionsVisibilityChanged(false);
}

// The count is taken before the rows go, or it would be 0. Unlike clear(), this lets a load under
// way fill the list.
void InjunctionsListModel::reset()
{
    m_notViewedCountOnReset = notViewedInjunctionsCount();
    beginResetModel();
    m_injunctions.clear();
    endResetModel();
}
