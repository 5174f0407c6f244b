/*
 * Shows the user's support issues as list rows, with project and topic ids turned into names. The
 * rows are a copy of the interactor's issues, taken anew by updateIssues after a load, a
 * cancellation or a report sent from the issue page. Names are looked up at each data call in a
 * copy of the catalogue, which loadIssues fetches before the issues.
 */
#include "viewmodels/lists/SupportListModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "interactors/support/SupportInteractor.h"
#include "viewmodels/lists/SupportCatalogue.h"

#include <QDebug>

SupportListModel::SupportListModel(SupportInteractor *support, GlobalRouter *router, InfoConnectionsModel *info,
                                   QObject *parent)
    : QAbstractListModel(parent)
    , m_support(support)
    , m_router(router)
    , m_info(info)
{
}

int SupportListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_issues.size();
}

QVariant SupportListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_issues.size())
        return QVariant();
    const IssueItem &issue = m_issues.at(index.row());
    switch (role) {
    case IssueIdRole:
        return issue.id;
    case IssueTicketRole:
        return issue.ticket;
    case StateNameRole:
        return issue.stateName;
    case StateColorRole:
        return issue.stateColor;
    case ProjectRole:
        return projectName(issue);
    case TopicRole:
        return topicName(issue);
    case CreatedAtRole:
        return issue.createdAt;
    case UpdatedAtRole:
        return issue.updatedAt;
    default:
        qWarning() << "Invalid role:" << role;
        return QVariant();
    }
}

QHash<int, QByteArray> SupportListModel::roleNames() const
{
    // Qt's standard role names are kept beside the new ones, though data answers those roles with
    // a warning and an invalid value.
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(IssueIdRole, "issueId");
    roles.insert(IssueTicketRole, "issueTicket");
    roles.insert(StateNameRole, "stateName");
    roles.insert(StateColorRole, "stateColor");
    roles.insert(ProjectRole, "project");
    roles.insert(TopicRole, "topic");
    roles.insert(CreatedAtRole, "createdAt");
    roles.insert(UpdatedAtRole, "updatedAt");
    return roles;
}

void SupportListModel::loadIssues()
{
    m_info->showBusyIndicatorUi();
    InfoConnectionsModel *info = m_info;
    // Shared by both requests, so a failure of either one hides the indicator. It is copied into
    // the callbacks, as they can run after loadIssues has returned.
    const auto onError = [info](const QString &message) {
        info->showErrorMessageUi(message);
        info->hideBusyIndicatorUi();
    };
    m_support->loadDimensions(
        [this, onError] {
            // The catalogue has to be in place before the rows are reset, because views then ask
            // for names at once. If the issues fail to load, the new catalogue stays with the old
            // rows.
            m_projects = m_support->dimensions();
            m_support->loadSupportIssues(
                [this] {
                    updateIssues();
                    m_info->hideBusyIndicatorUi();
                },
                onError);
        },
        onError);
}

// The row is not removed here: on success the whole list is copied again from the interactor. On
// failure the rows stay as they are.
void SupportListModel::cancelIssue(int id)
{
    m_info->showBusyIndicatorUi();
    m_support->cancelIssue(
        id,
        [this] {
            updateIssues();
            m_info->hideBusyIndicatorUi();
            m_info->showInfoMessageUi(tr("Заявка успешно отменена"));
        },
        [this](const QString &message) {
            m_info->hideBusyIndicatorUi();
            m_info->showErrorMessageUi(message);
        });
}

// Only copies what the interactor holds, without a request, and leaves the catalogue alone. The
// full reset makes views drop and rebuild their rows.
void SupportListModel::updateIssues()
{
    beginResetModel();
    m_issues = m_support->issues();
    endResetModel();
}

void SupportListModel::clear()
{
    beginResetModel();
    m_issues.clear();
    endResetModel();
    // By now there are no rows left that could ask for a project name.
    m_projects.clear();
}

QString SupportListModel::projectName(const IssueItem &issue) const
{
    const SupportProject *project = findSupportProject(m_projects, issue.supportProjectId);
    return project ? project->name : tr("Неизестный проект");
}

QString SupportListModel::topicName(const IssueItem &issue) const
{
    const SupportProject *project = findSupportProject(m_projects, issue.supportProjectId);
    // Topics are searched within the issue's project only. An issue with an unknown project
    // therefore gets the fallback for both names, even if another project has a topic with that
    // id.
    const SupportTopic *topic = project ? findSupportTopic(*project, issue.supportTopicId) : nullptr;
    return topic ? topic->name : tr("Неизвестная тематика");
}
