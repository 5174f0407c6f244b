#include "SignInSession.h"

#include "common/pages/EndedSignInWords.h"

#include <QDebug>

SignInSession::SignInSession(QObject *parent)
    : QObject(parent)
{
}

void SignInSession::renew()
{
    begin(false);
}

void SignInSession::endSignIn()
{
    begin(true);
}

void SignInSession::begin(bool signedOut)
{
    ++m_number;
    m_ending = false;
    // Known before anyone hears of the new session: what it starts sends nothing under the ended sign-in.
    m_signedOut = signedOut;
    qInfo() << "Sign-in session" << m_number << "begins" << (signedOut ? "signed out" : "");
    emit renewed(m_number);
}

QString SignInSession::changedText()
{
    return EndedSignInWords::text();
}
