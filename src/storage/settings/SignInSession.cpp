#include "SignInSession.h"

#include <QCoreApplication>
#include <QDebug>

SignInSession::SignInSession(QObject *parent)
    : QObject(parent)
{
}

void SignInSession::renew()
{
    ++m_number;
    m_ending = false;
    qInfo() << "Sign-in session" << m_number << "begins";
    emit renewed(m_number);
}

QString SignInSession::changedText()
{
    return QCoreApplication::translate("SignedInAccount",
                                       "Учётная запись сменилась: полученные данные не сохранены");
}
