#pragma once

#include <QObject>
#include <QString>

#include <functional>

class LoginInteractor;

/** What the sign-in page does at a switch of accounts; the switch decides when. */
struct AccountSwitchSteps
{
    /** The previous account's database and media leave their place, and what shows them empties. */
    std::function<void()> removePrevious;
    /** The previous account's daily-track points leave the phone (those unsent went aside before). */
    std::function<void()> dropTrackPoints;
    /** The signed-in account's data is in place: the database opens and what shows data starts on it. */
    std::function<void()> showSignedIn;
};

/**
 * Another account's sign-in on the phone: what the previous account has not sent goes aside under the
 * previous account's key, its data leaves, and what was set aside under the signed-in account's key (the
 * one the switch recorded at the sign-in) comes back. Each phase is recorded before the next begins, so
 * that a start after a kill finishes the switch without losing or showing anything of either account.
 */
class AccountSwitchInteractor : public QObject
{
    Q_OBJECT

public:
    /** Where the switch stands; each is told once its writes are on the disk. */
    enum class Step {
        /** The switch is recorded with the sign-in; nothing is moved yet. */
        Begun,
        /** The previous account's unsent data lies aside whole; its database is still the live one. */
        SetAside,
        /** The previous account's data is gone from its place and the bringing back is recorded. */
        PreviousRemoved,
        /** The signed-in account's data set aside is back in place. */
        BroughtBack,
        /** The switch is no longer recorded. */
        Ended,
    };
    Q_ENUM(Step)

    enum class Resumed {
        /** No switch was cut short. */
        Nothing,
        /** The switch a kill cut short is finished; the profile is to be asked. */
        Finished,
        /** The previous account's data could not be set aside: the sign-in is taken back. */
        Refused,
    };

    explicit AccountSwitchInteractor(LoginInteractor *login, QObject *parent = nullptr);

    void setSteps(const AccountSwitchSteps &steps) { m_steps = steps; }

    /**
     * At another account's sign-in, before anything of it is shown: the previous account's unsent data
     * goes aside, then its track points leave. False when it could not: the sign-in is taken back, nothing
     * is removed, and reason says why.
     */
    [[nodiscard]] bool setAsidePrevious(QString *reason);
    /**
     * The previous account's data leaves and the signed-in account's comes back in its place; the switch
     * ends. Whether what was set aside under the signed-in account came back (true when nothing was).
     */
    bool replacePrevious();
    /**
     * At a start: a switch a kill cut short is finished from the phase it recorded. broughtBack tells, for
     * a finished one, whether the signed-in account's data came back; reason, for a refused one, why.
     */
    Resumed finishCutShort(QString *reason, bool *broughtBack);

signals:
    void stepReached(AccountSwitchInteractor::Step step);

private:
    bool bringBackAndEnd(bool bringBack);
    QString signedInKey() const;

    LoginInteractor *m_login;
    AccountSwitchSteps m_steps;
};
