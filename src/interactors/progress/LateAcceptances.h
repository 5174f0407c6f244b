#pragma once

#include "model/content/LateAcceptance.h"

#include <boost/optional.hpp>

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class LocalStorage;
class SettingsStore;
class AttachmentItem;

/**
 * What the server took of an execution (its answers, one of its files) after the sign-in it was sent under had
 * ended, by a sign-out or a refused token: the reply no page waits for any more is recorded for the account that
 * sent it, so that nothing the server took is sent again. It is written at once where that account's data is in
 * place; where another account's is, it is kept in the settings and written when the owner's data is back. The owner
 * is told at its next sign-in, or at once when it is signed in again already; another account never is.
 */
class LateAcceptances
{
public:
    /** The account a send went under: its sign-in session and the name its data is set aside under. */
    struct Owner
    {
        quint64 session = 0;
        QString account;
    };

    /**
     * Records accepted answers at the revision in the data in place (marks, taken revision, tasks executed);
     * serverTime: when the server took them by its own clock, none where its reply named no time.
     */
    using SettleAnswers =
        std::function<void(int executionId, qint64 revision, const boost::optional<qint64> &serverTime)>;
    using NameOf = std::function<QString(int executionId)>;
    using Notice = std::function<void(const QString &message)>;

    LateAcceptances(SettingsStore *settings, LocalStorage *storage);

    void setSettleAnswers(const SettleAnswers &settle) { m_settle = settle; }
    void setNameOf(const NameOf &nameOf) { m_nameOf = nameOf; }
    /** Where the owner's word goes. */
    void setNotice(const Notice &notice) { m_notice = notice; }

    /** The account signed in now, as a send remembers it. */
    Owner ownerNow() const;
    /** The sign-in the send went under has ended. */
    bool hasEnded(const Owner &owner) const;

    /** The server accepted the answers of the execution built at the revision, at serverTime by its own clock. */
    void answersTaken(const Owner &owner, int executionId, qint64 revision,
                      const boost::optional<qint64> &serverTime = boost::none);
    /** The server took the file: it keeps the server's id. */
    void fileTaken(const Owner &owner, const AttachmentItem &uploaded);

    /**
     * What was kept for the account whose data is in place is written to it, and told when that account is signed
     * in. Runs at each sign-in, at start and before any send, so that no road sends again what the server took.
     */
    void takeUp();

    /** A send of the execution is on its way: its answer, however late, decides whether the execution goes again. */
    void sendBegins(int executionId);
    void sendEnds(int executionId);
    bool isOnItsWay(int executionId) const { return m_onItsWay.value(executionId) > 0; }

    static QString answersTakenText(const QString &name);
    static QString fileTakenText(const QString &name);

private:
    /** The account's data is the one in place, and no switch of accounts is under way. */
    bool isInPlace(const QString &account) const;
    bool isSignedIn(const QString &account) const;
    void taken(const LateAcceptance &entry);
    /** Writes the acceptance to the data in place; false when storage refused it. */
    bool record(const LateAcceptance &entry);
    void tell(const LateAcceptance &entry);
    void keep(const QList<LateAcceptance> &entries);

    SettingsStore *m_settings;
    LocalStorage *m_storage;
    SettleAnswers m_settle;
    NameOf m_nameOf;
    Notice m_notice;
    QHash<int, int> m_onItsWay;
};
