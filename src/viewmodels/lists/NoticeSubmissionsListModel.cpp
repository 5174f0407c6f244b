/*
 * Lists the submissions of one notice page by page, and opens or creates single submissions.
 * Loading a notice stores its key, empties the rows and asks for the first page; later pages are
 * appended. Network calls are asynchronous, so a generation number marks replies that belong to an
 * earlier list, and weak pointers cover the model's own deletion. Opening and creating share one
 * success handler and one failure handler, which also end the busy indicator. Methods that need
 * the server check the network first and show a message when there is none.
 */
#include "NoticeSubmissionsListModel.h"

#include "api/notices/ServerFormData.h"
#include "common/constants/Titles.h"
#include "common/pages/InfoConnectionsModel.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/notices/NoticesInteractor.h"
#include "storage/settings/SettingsStore.h"
#include "viewmodels/lists/PagedRows.h"

#include <QDebug>
#include <QHash>
#include <QPointer>

namespace {

QString statusText(const QString &status)
{
    // A status missing from the table is shown under the common title for unknown ones instead of
    // as the server's raw code.
    return NoticeTitles::submissionStatusTitles.value(status, NoticeTitles::unknownStatusTitle);
}

QString dayText(const QDateTime &time)
{
    // An unset time gives an empty text, so the page can tell that the step has no date.
    return time.isValid() ? time.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

NoticeSubmissionsListModel::NoticeSubmissionsListModel(InfoConnectionsModel *infoConnectionsModel,
                                                       NetworkStateInteractor *networkStateInteractor,
                                                       GlobalRouter *router, NoticesInteractor *interactor,
                                                       SettingsStore *settings, QObject *parent)
    : QAbstractListModel(parent)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_router(router)
    , m_interactor(interactor)
    , m_settings(settings)
{
}

int NoticeSubmissionsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_submissions.size();
}

QVariant NoticeSubmissionsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_submissions.size())
        return QVariant();
    const ServerSubmissionData &submission = m_submissions.at(index.row());
    switch (role) {
    case IdRole:
        return submission.id;
    case NumberRole:
        return submission.number;
    case ActorIdRole:
        return submission.actorId;
    case StatusRole:
        return statusText(submission.status);
    case CreatedAtRole:
        return dayText(submission.createdAt);
    case SentAtRole:
        return dayText(submission.sentAt);
    case CompletedAtRole:
        return dayText(submission.completedAt);
    case ApprovedAtRole:
        return dayText(submission.approvedAt);
    case ConsiderationAtRole:
        return dayText(submission.considerationAt);
    case DeliveredAtRole:
        return dayText(submission.deliveredAt);
    case RefusedAtRole:
        return dayText(submission.refusedAt);
    case ConsiderationStatusRole:
        return submission.considerationStatus;
    case NoticeNameRole:
        return submission.noticeName;
    case FormNameRole:
        return submission.formName;
    default:
        qInfo() << "Invalid role:" << role;
        return QVariant();
    }
}

QHash<int, QByteArray> NoticeSubmissionsListModel::roleNames() const
{
    // The base names are kept and the own ones added. A delegate that asks for a base role gets an
    // empty value and a log line from data().
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(IdRole, "id");
    roles.insert(NumberRole, "number");
    roles.insert(ActorIdRole, "actorId");
    roles.insert(StatusRole, "status");
    roles.insert(CreatedAtRole, "createdAt");
    roles.insert(SentAtRole, "sentAt");
    roles.insert(CompletedAtRole, "completedAt");
    roles.insert(ApprovedAtRole, "approvedAt");
    roles.insert(ConsiderationAtRole, "considerationAt");
    roles.insert(DeliveredAtRole, "deliveredAt");
    roles.insert(RefusedAtRole, "refusedAt");
    roles.insert(ConsiderationStatusRole, "considerationStatus");
    roles.insert(NoticeNameRole, "noticeName");
    roles.insert(FormNameRole, "formName");
    return roles;
}

void NoticeSubmissionsListModel::reset()
{
    beginResetModel();
    m_submissions.clear();
    m_page = 1;
    // Replies still on their way carry the old number and are thereby recognised as outdated. They
    // will not clear the flag below either, so it is cleared here; otherwise no page could be
    // asked for again.
    ++m_listGeneration;
    m_pageOnItsWay = false;
    endResetModel();
}

void NoticeSubmissionsListModel::forgetSignedInData()
{
    reset();
    // With the key gone, an answer to a submission opened from the old list no longer matches and
    // is not announced.
    m_noticeKey.clear();
}

int NoticeSubmissionsListModel::dimensionsCount(int index) const
{
    // A row outside the list counts as having no dimensions, which lets dimension() check both of
    // its indexes with a single comparison.
    return index >= 0 && index < m_submissions.size() ? m_submissions.at(index).dimensions.size() : 0;
}

QString NoticeSubmissionsListModel::dimensionName(int index, int dimensionIndex) const
{
    return dimension(index, dimensionIndex).name;
}

QString NoticeSubmissionsListModel::dimensionValue(int index, int dimensionIndex) const
{
    return dimension(index, dimensionIndex).value;
}

ServerSubmissionDimensionData NoticeSubmissionsListModel::dimension(int index, int dimensionIndex) const
{
    if (dimensionIndex < 0 || dimensionIndex >= dimensionsCount(index)) {
        qWarning() << "No submission dimension" << index << dimensionIndex;
        return ServerSubmissionDimensionData();
    }
    return m_submissions.at(index).dimensions.at(dimensionIndex);
}

void NoticeSubmissionsListModel::selectSubmission(int index)
{
    if (index < 0 || index >= m_submissions.size()) {
        qWarning() << "No submission at row" << index;
        return;
    }
    if (!networkAvailable())
        return;
    // Marked as listed, so the answer is announced only if the list still shows the same notice
    // when it arrives.
    openSubmission(m_noticeKey, m_submissions.at(index).id, true);
}

void NoticeSubmissionsListModel::selectSubmission(const QString &noticeKey, const QString &submissionId)
{
    if (!networkAvailable())
        return;
    // This submission is named by the caller and need not be in the rows, so its answer is
    // announced whatever notice the list shows.
    openSubmission(noticeKey, submissionId, false);
}

void NoticeSubmissionsListModel::loadSubmissions(const QString &noticeKey)
{
    m_noticeKey = noticeKey;
    // Comes before the network check: when offline, the page shows an empty list and not the rows
    // of the previous notice.
    reset();
    if (!networkAvailable())
        return;
    requestPage(true);
}

void NoticeSubmissionsListModel::loadSubmissionsNextPage()
{
    if (!networkAvailable()) {
        // Being offline empties the list and returns to page 1, so the next successful request
        // starts from the beginning without leaving a gap.
        reset();
        return;
    }
    requestPage(false);
}

void NoticeSubmissionsListModel::onAddSubmissionClicked()
{
    if (!networkAvailable()) {
        reset();
        return;
    }
    m_infoConnectionsModel->showBusyIndicatorUi();
    // Copied into the callbacks, so that the submission is created for the notice shown at the
    // click even if another is loaded meanwhile.
    const QString noticeKey = m_noticeKey;
    QPointer<NoticeSubmissionsListModel> self(this);
    m_interactor->loadForms(
        noticeKey,
        [self, noticeKey](const QList<ServerFormData> &forms) {
            if (!self)
                return;
            if (forms.isEmpty()) {
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                self->m_infoConnectionsModel->showErrorMessageUi(tr("У уведомления нет форм"));
                return;
            }
            // The first form is the one used. The busy indicator stays on from the loading of the
            // forms through this second request, and whichever of the two handlers runs ends it.
            self->m_interactor->createNewSubmission(noticeKey, forms.first().id,
                                                    self->submissionLoaded(noticeKey, true), self->showingError());
        },
        showingError());
}

bool NoticeSubmissionsListModel::noticesVisibility() const
{
    return m_settings->isNoticesEnabled();
}

void NoticeSubmissionsListModel::requestPage(bool firstPage)
{
    // Asked twice, the same page would come twice and the page after it would be skipped.
    if (m_pageOnItsWay)
        return;
    m_pageOnItsWay = true;
    m_infoConnectionsModel->showBusyIndicatorUi();
    // Compared when the reply comes. A page asked for at generation 4 is dropped if a reset has
    // since made it 5, and it leaves the flag alone, because the flag may by then belong to a
    // newer request.
    const int generation = m_listGeneration;
    QPointer<NoticeSubmissionsListModel> self(this);
    const std::function<void(const QString &)> showError = showingError();
    m_interactor->loadSubmissions(
        m_noticeKey, m_page,
        [self, generation, firstPage](const QList<ServerSubmissionData> &page) {
            if (!self)
                return;
            // A page asked before the list was emptied or moved to another notice is not these rows.
            if (generation != self->m_listGeneration) {
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                return;
            }
            self->m_pageOnItsWay = false;
            // An empty page does not move the counter. After two filled pages and an empty third,
            // the counter stays at 3, so a later request picks up submissions that have appeared
            // there since.
            if (!page.isEmpty())
                ++self->m_page;
            if (firstPage) {
                self->beginResetModel();
                self->m_submissions = page;
                self->endResetModel();
            } else {
                // Rows can shift between two requests and come again on the next page; the id
                // decides whether a submission is already listed.
                const QList<ServerSubmissionData> fresh = PagedRows::unlisted(
                    self->m_submissions, page, [](const ServerSubmissionData &submission) { return submission.id; });
                // Qt does not accept an insertion that ends before it starts, which an empty list
                // would give. With 20 rows and 5 new ones the range is 20 to 24.
                if (!fresh.isEmpty()) {
                    const int count = self->m_submissions.size();
                    self->beginInsertRows(QModelIndex(), count, count + fresh.size() - 1);
                    self->m_submissions.append(fresh);
                    self->endInsertRows();
                }
            }
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
        },
        [self, generation, showError](const QString &message) {
            // The page number is unchanged, so the next request repeats the failed page. A failure
            // from an earlier generation must not release the flag of the current request, but its
            // message is still shown.
            if (self && generation == self->m_listGeneration)
                self->m_pageOnItsWay = false;
            showError(message);
        },
        pageSize);
}

void NoticeSubmissionsListModel::openSubmission(const QString &noticeKey, const QString &submissionId, bool listed)
{
    m_infoConnectionsModel->showBusyIndicatorUi();
    // The notice key goes both into the request and into the handler, which later compares it with
    // the key then shown.
    m_interactor->getSubmissionAnswers(noticeKey, submissionId, submissionLoaded(noticeKey, listed), showingError());
}

bool NoticeSubmissionsListModel::networkAvailable()
{
    if (m_networkStateInteractor->isNetworkAvailable())
        return true;
    m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
    // The user has already been told at this point, so callers only return or empty the list.
    return false;
}

// Builds the success handler for opening and creating. An answer marked as listed is passed on
// only while its notice is still the current one; otherwise it is dropped and just the indicator
// ends.
std::function<void(const QString &)> NoticeSubmissionsListModel::submissionLoaded(const QString &noticeKey,
                                                                                  bool listed)
{
    QPointer<NoticeSubmissionsListModel> self(this);
    // Held apart from the weak pointer, so that hiding the indicator after the signal does not
    // read this model, which a connected slot may have deleted.
    InfoConnectionsModel *info = m_infoConnectionsModel;
    return [self, info, noticeKey, listed](const QString &submissionGuid) {
        if (!self)
            return;
        // The load that showed the indicator ends here, whatever the page does next.
        if (!listed || noticeKey == self->m_noticeKey)
            emit self->submissionDataLoaded(submissionGuid);
        info->hideBusyIndicatorUi();
    };
}

// Builds the failure handler shared by the requests. It holds the model weakly, so a failure that
// arrives after the model is deleted does nothing.
std::function<void(const QString &)> NoticeSubmissionsListModel::showingError()
{
    QPointer<NoticeSubmissionsListModel> self(this);
    return [self](const QString &message) {
        if (!self)
            return;
        self->m_infoConnectionsModel->showErrorMessageUi(message);
        self->m_infoConnectionsModel->hideBusyIndicatorUi();
    };
}
