#pragma once

#include <QByteArray>
#include <QString>

class SettingsStore;

/**
 * The account a request was asked under. A reply that comes after a sign-out or another sign-in belongs
 * to storage that is no longer the one open: it is dropped, with nothing written and no success told.
 */
class SignedInAccount
{
public:
    explicit SignedInAccount(const SettingsStore *settings);

    /** Whether the account asked under is still the one signed in. */
    bool isCurrent() const;

    /** What the caller of a dropped reply is told. */
    static QString changedText();

private:
    const SettingsStore *m_settings;
    QByteArray m_token;
};
