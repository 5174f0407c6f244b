#pragma once

#include "api/support/IssueItem.h"
#include "api/support/SupportProject.h"

#include <QAbstractListModel>
#include <QList>

class GlobalRouter;
class InfoConnectionsModel;
class SupportInteractor;

/** The user's support issues with their project and topic names; an issue can be cancelled from it. */
class SupportListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        IssueIdRole = Qt::UserRole + 1,
        IssueTicketRole,
        StateNameRole,
        StateColorRole,
        ProjectRole,
        TopicRole,
        CreatedAtRole,
        UpdatedAtRole,
    };

    /** The router is held for the pages to come; nothing uses it yet. */
    SupportListModel(SupportInteractor *support, GlobalRouter *router, InfoConnectionsModel *info,
                     QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    /** The catalogue first, then the issues; a failure of either leaves the rows as they were. */
    Q_INVOKABLE void loadIssues();
    Q_INVOKABLE void cancelIssue(int id);

    /** The rows from the issues the support store holds now, without asking the server. */
    void updateIssues();
    /** Forgets rows and catalogue, for a sign-in of another user. */
    void clear();

private:
    QString projectName(const IssueItem &issue) const;
    QString topicName(const IssueItem &issue) const;

    SupportInteractor *m_support;
    GlobalRouter *m_router;
    InfoConnectionsModel *m_info;
    QList<IssueItem> m_issues;
    QList<SupportProject> m_projects;
};
