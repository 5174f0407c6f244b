#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;

/** What the open database holds that its account has not yet sent to the server. */
struct UnsentWork
{
    /** Executions marked ready, or holding answers, files or signed documents the server has not taken. */
    int executions = 0;
    /** Daily-track points not yet sent. */
    int trackPoints = 0;
    /** A table could not be read: what it holds is counted as unsent. */
    bool unreadable = false;

    bool any() const { return executions > 0 || trackPoints > 0 || unreadable; }
};

/**
 * Keeps one account's database and media aside while another account works on the phone, and gives
 * them back whole at that account's next sign-in. Nothing set aside is reachable from the places the
 * program reads: it lies in a folder of its own inside the data folder.
 */
class AccountDataShelf
{
public:
    /** Reads the database on the default connection. */
    static UnsentWork unsentWork();

    /** The shelf's name for an account: its id when known, else its sign-in name; empty when neither. */
    static QString accountKey(int id, const QString &email);

    /** Whether something is set aside under the key. */
    static bool holds(const QString &key);
    /** Whether anything is set aside, of any account. */
    static bool holdsAny();
    /** Whether what is set aside under the key still holds its database (none of it was given back yet). */
    static bool keepsDatabase(const QString &key);

    /**
     * A set-aside under the key that a kill cut short is undone: its media goes back in place, the rest is
     * removed. True when none is left.
     */
    [[nodiscard]] static bool clearPartialSetAside(const QString &key);

    /**
     * Copies the open database and moves the media folder under the key. Whole or not at all: on failure
     * nothing of it stays aside, the database and the media are where they were, and error says why.
     */
    [[nodiscard]] static bool setAside(const QString &key, QString *error);

    /**
     * Puts what is set aside under the key back in place of the database file and the media folder, which
     * must both be gone (removed for the account signing in); the database is to be opened afterwards.
     * True, with nothing done, when nothing is set aside. On failure what was not put back stays aside.
     * A bringing back cut short goes on: with the database back already, only the media is put back, in
     * place of a media folder that is absent or empty.
     */
    [[nodiscard]] static bool bringBack(const QString &key, QString *error);

    /**
     * A file of the account's media written after its data was set aside (a camera or a recorder that closed
     * its file late) joins that data, at the same place in the media set aside, so that the account signed in
     * now never holds it and the owner's next sign-in finds it where it was. False, with the file left where it
     * is, when nothing is set aside under the key, the file lies outside the media folder, or it cannot move.
     */
    [[nodiscard]] static bool keepAsideWith(const QString &key, const QString &filePath);

    /**
     * Runs the writes on the database set aside under the key, on a connection of its own, in one transaction
     * kept only when they all succeed: what the server took of the account's work after its data went aside is
     * recorded where the data lies, for its next sign-in. True, with nothing done, when no database is set aside
     * under the key; false when the writes or their commit failed.
     */
    [[nodiscard]] static bool writeAside(const QString &key, const std::function<bool(QSqlDatabase &)> &writes);

    /** The folder of everything set aside. */
    static QString shelfPath();
};
