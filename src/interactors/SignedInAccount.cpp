#include "SignedInAccount.h"

#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>

SignedInAccount::SignedInAccount(const SettingsStore *settings)
    : m_settings(settings)
    , m_token(settings ? settings->accessToken() : QByteArray())
{
}

bool SignedInAccount::isCurrent() const
{
    return !m_settings || m_settings->accessToken() == m_token;
}

QString SignedInAccount::changedText()
{
    return QCoreApplication::translate("SignedInAccount",
                                       "Учётная запись сменилась: полученные данные не сохранены");
}
