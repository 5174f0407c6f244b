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

    /** Ends the session and begins the next one: an accepted sign-in or a sign-out. */
    void renew();

    /** What the caller of a request whose session ended is told. */
    static QString changedText();

signals:
    /** The session changed; the number is the new one's. */
    void renewed(quint64 number);

private:
    quint64 m_number = 1;
};
