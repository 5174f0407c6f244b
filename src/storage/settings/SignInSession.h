#pragma once

#include <QObject>
#include <QString>

/**
 * The sign-in that requests are asked under, as a number kept in memory: it changes at every accepted
 * sign-in and at every sign-out, and stays through anything else (a new token of the same sign-in
 * included). A reply asked under an earlier number belongs to an account that is gone.
 */
class SignInSession : public QObject
{
    Q_OBJECT

public:
    explicit SignInSession(QObject *parent = nullptr);

    quint64 number() const { return m_number; }

    /** Ends the session and begins the next one, of the sign-in accepted now. */
    void renew();
    /**
     * Ends the session at a sign-out: until the next sign-in nobody is signed in, whatever the stored sign-in
     * values say (a settings file that refused to be emptied still holds them).
     */
    void endSignIn();
    /** A sign-out ended the last sign-in and no sign-in came since. */
    bool isSignedOut() const { return m_signedOut; }
    /** Sign-in values were stored: they are the sign-in of now. */
    void signInStored() { m_signedOut = false; }

    /**
     * The sign-out has begun: what is asked from now until the renewal is the account's last word
     * (a leave record, a room close). It goes out whole, under this session; its reply is not awaited.
     */
    void beginEnding() { m_ending = true; }
    bool isEnding() const { return m_ending; }

    /**
     * A sign-in is under way whose account is not decided yet (the external sign-in waits for its
     * profile): nothing that sends stored work starts meanwhile.
     */
    void setSignInPending(bool pending) { m_signInPending = pending; }
    bool isSignInPending() const { return m_signInPending; }

    /** What the caller of a request whose session ended is told. */
    static QString changedText();

signals:
    /** The session changed; the number is the new one's. */
    void renewed(quint64 number);

private:
    void begin(bool signedOut);

    quint64 m_number = 1;
    bool m_signedOut = false;
    bool m_ending = false;
    bool m_signInPending = false;
};
