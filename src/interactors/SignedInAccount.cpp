/*
 * Remembers the session number at construction and later compares it with the store's current one;
 * without a settings store the work always counts as current.
 */
#include "SignedInAccount.h"

#include "storage/settings/SettingsStore.h"

SignedInAccount::SignedInAccount(const SettingsStore *settings)
    : m_settings(settings)
    , m_session(settings ? settings->session()->number() : 0)
{
}

bool SignedInAccount::isCurrent() const
{
    return !m_settings || m_settings->session()->number() == m_session;
}

QString SignedInAccount::changedText()
{
    return SignInSession::changedText();
}
