#pragma once

#include "api/support/IssueItem.h"

#include <boost/optional.hpp>

#include <QObject>
#include <QString>

class GlobalRouter;
class InfoConnectionsModel;
class SupportInteractor;

/** One support issue in full, with its files fetched; the page opens once the issue is there. */
class SupportIssueViewModel : public QObject
{
    Q_OBJECT

public:
    SupportIssueViewModel(SupportInteractor *support, GlobalRouter *router, InfoConnectionsModel *info,
                          QObject *parent = nullptr);

    /** A failed load keeps the issue shown before. */
    Q_INVOKABLE void loadIssue(int id);

    // Before any load these give empty texts and 0.
    Q_INVOKABLE QString id() const;
    Q_INVOKABLE QString color() const;
    Q_INVOKABLE QString project() const;
    Q_INVOKABLE QString category() const;
    Q_INVOKABLE QString description() const;
    Q_INVOKABLE QString email() const;
    Q_INVOKABLE QString phoneNumber() const;
    /** The issue's device facts with the id of the user signed in now. */
    Q_INVOKABLE QString appInfo() const;
    Q_INVOKABLE int attachmentsCount() const;
    Q_INVOKABLE QString attachmentPath(int index) const;
    Q_INVOKABLE int issueChangesCount() const;
    Q_INVOKABLE QString issueTitle(int index) const;
    Q_INVOKABLE QString issueComment(int index) const;
    Q_INVOKABLE QString issueStateColor(int index) const;
    Q_INVOKABLE QString issueCreatedAt(int index) const;

    /** Forgets the shown issue, for a sign-in of another user. */
    void clear();

private:
    /** The change at the index, or null with a warning. */
    const IssueChange *change(int index) const;

    SupportInteractor *m_support;
    GlobalRouter *m_router;
    InfoConnectionsModel *m_info;
    boost::optional<IssueItem> m_issue;
    QString m_projectName;
    QString m_topicName;
};
