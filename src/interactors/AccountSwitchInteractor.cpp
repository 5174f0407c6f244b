#include "AccountSwitchInteractor.h"

#include "interactors/LoginInteractor.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/database/UnsentWorkGate.h"

#include <QDebug>

namespace {

// Data of an account nobody can name is still not deleted.
const QString unknownAccountKey = QStringLiteral("unknown");

void run(const std::function<void()> &step)
{
    if (step)
        step();
}

} // namespace

AccountSwitchInteractor::AccountSwitchInteractor(LoginInteractor *login, QObject *parent)
    : QObject(parent)
    , m_login(login)
{
}

bool AccountSwitchInteractor::setAsidePrevious(QString *reason)
{
    emit stepReached(Step::Begun);
    const UnsentWork work = UnsentWorkGate::beforeAccountLeaves();
    // The key the switch was recorded under, so that a start after a kill finds what was set aside.
    const boost::optional<AccountSwitch> under = m_login->accountSwitch();
    const boost::optional<AgentData> &previous = m_login->previousAccount();
    QString key = under ? under->fromKey
                        : previous ? AccountDataShelf::accountKey(previous->id, previous->email) : QString();
    if (key.isEmpty())
        key = unknownAccountKey;
    // A shot, a recording or an upload the previous account left in flight lies in its media: it goes aside too.
    const bool inFlight = m_login->keepsWorkInFlight(key);
    // A file the media removal keeps (its row not on the server) goes aside with its row, or would lie nameless.
    const bool unsentFiles = m_login->holdsUnsentMedia();
    if (work.any() || inFlight || unsentFiles) {
        qInfo() << "The previous account left" << work.executions << "executions and" << work.trackPoints
                << "track points unsent" << (inFlight ? "and work in flight" : "") << ": they are set aside";
        QString why;
        if (!AccountDataShelf::setAside(key, &why)) {
            // The signed-in account may see nothing of the previous one's, which stays in place.
            if (!m_login->withdrawSignIn())
                qWarning() << "The sign-in taken back was not stored whole";
            if (reason)
                *reason = why;
            return false;
        }
    }
    run(m_steps.dropTrackPoints);
    emit stepReached(Step::SetAside);
    return true;
}

bool AccountSwitchInteractor::replacePrevious()
{
    qInfo() << "Another user signed in: the previous user's data is removed";
    run(m_steps.removePrevious);
    // Unrecorded, a start after a kill could not tell the data brought back from the previous account's.
    const bool recorded = m_login->markSwitchPhase(AccountSwitch::Phase::BringingBack);
    if (recorded)
        emit stepReached(Step::PreviousRemoved);
    return bringBackAndEnd(recorded);
}

bool AccountSwitchInteractor::bringBackAndEnd(bool bringBack)
{
    bool broughtBack = false;
    if (bringBack) {
        // The reason is in the log; the page tells the inspector what it means for the work.
        QString reason;
        broughtBack = AccountDataShelf::bringBack(signedInKey(), &reason);
        if (broughtBack)
            emit stepReached(Step::BroughtBack);
    }
    run(m_steps.showSignedIn);
    if (!m_login->endSwitch())
        qWarning() << "The switch of accounts that ended stays recorded";
    else
        emit stepReached(Step::Ended);
    return broughtBack;
}

QString AccountSwitchInteractor::signedInKey() const
{
    // The key the sign-in recorded: the stored account may be named otherwise, or be the previous one still.
    const boost::optional<AccountSwitch> record = m_login->accountSwitch();
    if (record)
        return record->toKey;
    const boost::optional<AgentData> account = m_login->signedInAccount();
    return account ? AccountDataShelf::accountKey(account->id, account->email) : QString();
}

AccountSwitchInteractor::Resumed AccountSwitchInteractor::finishCutShort(QString *reason, bool *broughtBack)
{
    const boost::optional<AccountSwitch> pending = m_login->switchToFinish();
    if (!pending)
        return Resumed::Nothing;
    qInfo() << "Another user's sign-in was cut short: the switch of data is finished";
    bool back = false;
    if (pending->phase == AccountSwitch::Phase::SettingAside) {
        if (!AccountDataShelf::clearPartialSetAside(pending->fromKey)) {
            if (!m_login->withdrawSignIn())
                qWarning() << "The sign-in taken back was not stored whole";
            if (reason)
                *reason = QStringLiteral("a set-aside cut short cannot be undone");
            return Resumed::Refused;
        }
        if (!AccountDataShelf::holds(pending->fromKey) && !setAsidePrevious(reason))
            return Resumed::Refused;
        back = replacePrevious();
    } else if (AccountDataShelf::keepsDatabase(pending->toKey)) {
        // The database in place was made at this start: the one set aside is this account's.
        back = replacePrevious();
    } else {
        back = bringBackAndEnd(true);
    }
    if (broughtBack)
        *broughtBack = back;
    return Resumed::Finished;
}
