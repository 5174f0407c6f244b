/*
 * Loads one support issue, keeps a copy and opens its page, which then reads the texts through the
 * getters. Project and topic names are looked up in the catalogue once, when the issue arrives,
 * and kept beside it. The class has no change signals, so the copy and the names must be in place
 * before the page is pushed. Entries of the issue's lists are read by index, with the count
 * getters giving the range.
 */
#include "viewmodels/lists/SupportIssueViewModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "interactors/support/SupportInteractor.h"
#include "viewmodels/lists/SupportCatalogue.h"

#include <QDebug>

namespace {

const char *const invalidIndexWarning = "Unreachable reached. Invalid support attachment index";

} // namespace

SupportIssueViewModel::SupportIssueViewModel(SupportInteractor *support, GlobalRouter *router,
                                             InfoConnectionsModel *info, QObject *parent)
    : QObject(parent)
    , m_support(support)
    , m_router(router)
    , m_info(info)
{
}

void SupportIssueViewModel::loadIssue(int id)
{
    m_info->showBusyIndicatorUi();
    m_support->loadIssue(
        id,
        [this] {
            // The reply carries no issue; it is fetched from the interactor, which may hold none
            // by now. In that case the page is not opened and the issue kept here stays as it was.
            const boost::optional<IssueItem> issue = m_support->currentIssue();
            if (!issue) {
                qWarning() << "Support issue is no longer held: asked before the support data was cleared";
                m_info->hideBusyIndicatorUi();
                return;
            }
            m_issue = issue;
            // Cleared first, so that an issue whose project or topic is not in the catalogue shows
            // an empty name and not that of the issue before.
            m_projectName.clear();
            m_topicName.clear();
            // Kept in a local because the lookups return pointers into this list, which must live
            // until the names are copied.
            const QList<SupportProject> projects = m_support->dimensions();
            if (const SupportProject *project = findSupportProject(projects, issue->supportProjectId)) {
                m_projectName = project->name;
                // The topic is searched only within the issue's own project; without the project
                // its name stays empty as well.
                if (const SupportTopic *topic = findSupportTopic(*project, issue->supportTopicId))
                    m_topicName = topic->name;
            }
            emit m_router->push(QStringLiteral("supportIssueViewPage"));
            m_info->hideBusyIndicatorUi();
        },
        [this](const QString &message) {
            m_info->hideBusyIndicatorUi();
            m_info->showErrorMessageUi(message);
        });
}

// Gives the ticket text, not the number that loadIssue takes.
QString SupportIssueViewModel::id() const
{
    return m_issue ? m_issue->ticket : QString();
}

QString SupportIssueViewModel::color() const
{
    return m_issue ? m_issue->stateColor : QString();
}

QString SupportIssueViewModel::project() const
{
    return m_projectName;
}

QString SupportIssueViewModel::category() const
{
    return m_topicName;
}

QString SupportIssueViewModel::description() const
{
    return m_issue ? m_issue->description : QString();
}

QString SupportIssueViewModel::email() const
{
    return m_issue ? m_issue->email : QString();
}

QString SupportIssueViewModel::phoneNumber() const
{
    return m_issue ? m_issue->phoneNumber : QString();
}

QString SupportIssueViewModel::appInfo() const
{
    // Without an issue a default one stands in, so the labels are still returned. The four values
    // are filled in by one arg call, so a "%1" inside a device name is not taken for a marker.
    const IssueItem issue = m_issue.value_or(IssueItem());
    return QStringLiteral("Версия мобильного приложения: %1\nВерсия операционной системы: %2\nУстройство: %3\n"
                          "ID Пользователя: %4\n")
        .arg(issue.appVersion, issue.osVersion, issue.device, m_support->agentId());
}

int SupportIssueViewModel::attachmentsCount() const
{
    return m_issue ? m_issue->attachments.size() : 0;
}

QString SupportIssueViewModel::attachmentPath(int index) const
{
    // The count is 0 without an issue, so every index is refused then and m_issue is not
    // dereferenced while empty.
    if (index < 0 || index >= attachmentsCount()) {
        qWarning() << invalidIndexWarning;
        return QString();
    }
    return m_issue->attachments.at(index).filePath;
}

int SupportIssueViewModel::issueChangesCount() const
{
    return m_issue ? m_issue->changes.size() : 0;
}

// The pointer leads into m_issue and holds only until the next load or clear; the getters below
// copy one text from it at once. With two changes, indexes 0 and 1 are valid.
const IssueChange *SupportIssueViewModel::change(int index) const
{
    if (index < 0 || index >= issueChangesCount()) {
        qWarning() << invalidIndexWarning;
        return nullptr;
    }
    return &m_issue->changes.at(index);
}

QString SupportIssueViewModel::issueTitle(int index) const
{
    const IssueChange *found = change(index);
    return found ? found->title : QString();
}

QString SupportIssueViewModel::issueComment(int index) const
{
    const IssueChange *found = change(index);
    return found ? found->comment : QString();
}

QString SupportIssueViewModel::issueStateColor(int index) const
{
    const IssueChange *found = change(index);
    return found ? found->stateColor : QString();
}

QString SupportIssueViewModel::issueCreatedAt(int index) const
{
    const IssueChange *found = change(index);
    return found ? found->createdAt : QString();
}

// From here on the getters give empty texts and 0 again. Nothing is signalled, so a page sees this
// only when it asks anew.
void SupportIssueViewModel::clear()
{
    m_issue = boost::none;
    m_projectName.clear();
    m_topicName.clear();
}
