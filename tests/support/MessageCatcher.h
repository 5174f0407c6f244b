#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

/** Collects every Qt log message sent while it lives (from any thread), instead of printing it. */
class MessageCatcher
{
public:
    struct Message
    {
        QtMsgType type = QtDebugMsg;
        QString text;
    };

    MessageCatcher();
    ~MessageCatcher();
    MessageCatcher(const MessageCatcher &) = delete;
    MessageCatcher &operator=(const MessageCatcher &) = delete;

    QList<Message> messages() const;
    QList<Message> messagesOfType(QtMsgType type) const;
    int count(QtMsgType type) const;
    bool contains(const QString &fragment) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    mutable QMutex m_mutex;
    QList<Message> m_messages;
    QtMessageHandler m_previous = nullptr;
};
