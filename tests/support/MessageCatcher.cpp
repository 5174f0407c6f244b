/*
 * Diverts Qt's process-wide message handler into a list for as long as a catcher lives. Qt takes a
 * plain function, so the static handler finds its catcher through a file-level pointer, which has
 * room for one at a time. Readers work on a copy made under the mutex.
 */
#include "MessageCatcher.h"

#include <QMutexLocker>

namespace {
MessageCatcher *activeCatcher = nullptr;
}

MessageCatcher::MessageCatcher()
{
    // Set before the handler is installed; a message arriving in between would otherwise be
    // discarded.
    activeCatcher = this;
    m_previous = qInstallMessageHandler(&MessageCatcher::handle);
}

MessageCatcher::~MessageCatcher()
{
    // The earlier handler returns first, so later messages go there instead of meeting a null
    // pointer in handle() and being lost.
    qInstallMessageHandler(m_previous);
    activeCatcher = nullptr;
}

void MessageCatcher::handle(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (!activeCatcher)
        return;
    QMutexLocker locker(&activeCatcher->m_mutex);
    activeCatcher->m_messages.append({type, text});
}

QList<MessageCatcher::Message> MessageCatcher::messages() const
{
    QMutexLocker locker(&m_mutex);
    return m_messages;
}

QList<MessageCatcher::Message> MessageCatcher::messagesOfType(QtMsgType type) const
{
    QList<Message> result;
    for (const Message &message : messages()) {
        if (message.type == type)
            result.append(message);
    }
    return result;
}

int MessageCatcher::count(QtMsgType type) const
{
    return messagesOfType(type).size();
}

bool MessageCatcher::contains(const QString &fragment) const
{
    for (const Message &message : messages()) {
        if (message.text.contains(fragment))
            return true;
    }
    return false;
}

void MessageCatcher::clear()
{
    QMutexLocker locker(&m_mutex);
    m_messages.clear();
}
