#include "SendingRun.h"

#include "interactors/progress/ProgressText.h"
#include "storage/settings/SettingsStore.h"

#include <QDebug>

using ProgressText::text;

SendingRun::SendingRun(SettingsStore *settings)
    : m_settings(settings)
{
}

QString SendingRun::accountChangedText()
{
    return text("Учётная запись сменилась: ответы не отправлены");
}

void SendingRun::end()
{
    m_runSession.reset();
}

void SendingRun::begin()
{
    m_runSession = m_settings->session()->number();
}

bool SendingRun::isChanged() const
{
    return m_runSession && *m_runSession != m_settings->session()->number();
}

bool SendingRun::isCurrent(int executionId, const ErrorCallback &onError)
{
    const boost::optional<quint64> runSession = m_runSession;
    m_runSession.reset();
    if (!runSession || *runSession == m_settings->session()->number())
        return true;
    // One user's answers never go out under another's sign-in, and nothing of theirs is written into the
    // storage of the account signed in now: the run just ends.
    qWarning() << "The account changed during the sending of execution" << executionId;
    onError(NetworkFailure(accountChangedText(), NetworkFailure::AccountChanged));
    return false;
}
