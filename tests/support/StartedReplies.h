#pragma once

#include <QChildEvent>
#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>

/**
 * The network replies made on this thread while it lives, whatever made them: an access manager is told
 * of each reply it makes, as of any child, and this watches for that. For a test that must wait on a
 * reply the code under test keeps to itself.
 */
class StartedReplies : public QObject
{
public:
    StartedReplies() { QCoreApplication::instance()->installEventFilter(this); }
    ~StartedReplies() override { QCoreApplication::instance()->removeEventFilter(this); }
    StartedReplies(const StartedReplies &) = delete;
    StartedReplies &operator=(const StartedReplies &) = delete;

    /** Whether a reply made since has its head here: its status is known on this thread. */
    bool anyHasHead() const
    {
        for (const QPointer<QObject> &child : m_children) {
            const auto *reply = qobject_cast<const QNetworkReply *>(child.data());
            if (reply && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The child is still being made: it is kept, and looked at as a reply only later.
        if (event->type() == QEvent::ChildAdded && watched->inherits("QNetworkAccessManager"))
            m_children.append(static_cast<QChildEvent *>(event)->child());
        return false;
    }

private:
    QList<QPointer<QObject>> m_children;
};
