#pragma once

#include <QString>

class SettingsStore;

/**
 * The sign-in session a use case began its work under. The transport drops a reply whose session has
 * ended; this is for what comes after a reply without passing the transport (file downloads, events
 * processed on the way): once the session has ended, the work stores nothing more and tells no success.
 */
class SignedInAccount
{
public:
    explicit SignedInAccount(const SettingsStore *settings);

    /** Whether the session begun under is still the current one. */
    bool isCurrent() const;

    /** What the caller of a dropped reply is told. */
    static QString changedText();

private:
    const SettingsStore *m_settings;
    quint64 m_session;
};
