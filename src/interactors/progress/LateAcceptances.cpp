/*
 * Carries a server acceptance whose sign-in has ended through two stages: recording it in the
 * account's data, then telling the owner. answersTaken and fileTaken both build an entry and hand
 * it to taken, which tries the two stages at once. An entry that cannot finish both goes to a list
 * in the settings, its recorded flag saying which stage remains, and takeUp goes through that list
 * again later. Answers are recorded through the settle callback, so it has to be set before they
 * can leave the list. The count of sends under way is separate, held only in memory.
 */
#include "LateAcceptances.h"

#include "model/content/attachments/AttachmentItem.h"
#include "storage/facade/LocalStorage.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDebug>

LateAcceptances::LateAcceptances(SettingsStore *settings, LocalStorage *storage)
    : m_settings(settings)
    , m_storage(storage)
{
}

LateAcceptances::Owner LateAcceptances::ownerNow() const
{
    Owner owner;
    // Without settings the owner keeps session 0 and an empty account, and an empty account never
    // passes isInPlace.
    if (!m_settings)
        return owner;
    owner.session = m_settings->session()->number();
    owner.account = m_settings->shelfKey();
    return owner;
}

bool LateAcceptances::hasEnded(const Owner &owner) const
{
    // Compares the session number alone: a send made in session 4 has ended once the number is 5,
    // even if the same account is signed in.
    return m_settings && owner.session != m_settings->session()->number();
}

bool LateAcceptances::isInPlace(const QString &account) const
{
    // During a switch the data in place may be copied aside already: what is written now would not follow it.
    return !account.isEmpty() && m_settings->shelfKey() == account && !m_settings->accountSwitch();
}

bool LateAcceptances::isSignedIn(const QString &account) const
{
    return isInPlace(account) && m_settings->hasAuthHeaders();
}

void LateAcceptances::answersTaken(const Owner &owner, int executionId, qint64 revision,
                                   const boost::optional<qint64> &serverTime)
{
    LateAcceptance entry;
    entry.account = owner.account;
    entry.executionId = executionId;
    entry.revision = revision;
    // Settled at a later sign-in: the phone's clock then would be no time of this acceptance.
    entry.serverTime = serverTime.value_or(0);
    taken(entry);
}

void LateAcceptances::fileTaken(const Owner &owner, const AttachmentItem &uploaded)
{
    LateAcceptance entry;
    entry.account = owner.account;
    entry.executionId = uploaded.executionId;
    entry.attachmentId = uploaded.id;
    entry.fileUrl = uploaded.fileUrl;
    entry.serverId = uploaded.serverId;
    entry.serverUrl = uploaded.serverUrl;
    taken(entry);
}

void LateAcceptances::taken(const LateAcceptance &accepted)
{
    qInfo() << "The server took" << (accepted.isAnswers() ? "the answers" : "a file") << "of execution"
            << accepted.executionId << "after the sign-in it was sent under ended";
    if (!m_settings)
        return;
    LateAcceptance entry = accepted;
    // If the account is not in place, recorded stays false and takeUp does the writing later.
    if (isInPlace(entry.account))
        entry.recorded = record(entry);
    // An entry recorded while its account is signed out is still kept, because the telling remains
    // to be done.
    if (entry.recorded && isSignedIn(entry.account)) {
        tell(entry);
        return;
    }
    QList<LateAcceptance> kept = m_settings->lateAcceptances();
    kept.append(entry);
    keep(kept);
}

void LateAcceptances::takeUp()
{
    if (!m_settings)
        return;
    const QList<LateAcceptance> kept = m_settings->lateAcceptances();
    if (kept.isEmpty())
        return;
    QList<LateAcceptance> left;
    QList<LateAcceptance> told;
    // Each entry is a copy, so setting recorded leaves kept unchanged for the comparison below.
    for (LateAcceptance entry : kept) {
        // Another account's waits, with its owner's data set aside, for the owner's sign-in.
        if (!isInPlace(entry.account)) {
            left << entry;
            continue;
        }
        if (!entry.recorded)
            entry.recorded = record(entry);
        if (entry.recorded && isSignedIn(entry.account))
            told << entry;
        else
            left << entry;
    }
    // Equal size alone would not show that nothing changed: an entry may stay in the list with
    // recorded newly set, and that must be saved or it would be recorded again.
    if (left.size() == kept.size() && left == kept)
        return;
    // The shortened list is stored before anyone is told, so a notice handler that leads back into
    // takeUp does not find the same entries once the write has succeeded.
    keep(left);
    for (const LateAcceptance &entry : qAsConst(told))
        tell(entry);
}

bool LateAcceptances::record(const LateAcceptance &entry)
{
    if (entry.isAnswers()) {
        // The callback returns nothing, so success here means only that one was set; without it
        // the entry stays kept.
        if (m_settle)
            m_settle(entry.executionId, entry.revision,
                     entry.serverTime > 0 ? boost::make_optional(entry.serverTime) : boost::none);
        return static_cast<bool>(m_settle);
    }
    AttachmentItem uploaded;
    uploaded.id = entry.attachmentId;
    uploaded.executionId = entry.executionId;
    uploaded.fileUrl = entry.fileUrl;
    uploaded.serverId = entry.serverId;
    uploaded.serverUrl = entry.serverUrl;
    if (m_storage && m_storage->recordUploadedFile(uploaded))
        return true;
    qWarning() << "The server id of attachment" << entry.attachmentId << "taken late was not stored: kept for later";
    return false;
}

void LateAcceptances::tell(const LateAcceptance &entry)
{
    // Without a name callback, execution 57 is called "№57".
    const QString name = m_nameOf ? m_nameOf(entry.executionId) : QStringLiteral("№%1").arg(entry.executionId);
    const QString message = entry.isAnswers() ? answersTakenText(name) : fileTakenText(name);
    qInfo().noquote() << message;
    if (m_notice)
        m_notice(message);
}

void LateAcceptances::keep(const QList<LateAcceptance> &entries)
{
    if (!m_settings->setLateAcceptances(entries))
        qWarning() << "The server's late acceptances were not written to the settings: a later send may repeat them";
}

void LateAcceptances::sendBegins(int executionId)
{
    // A count, not a flag, because sends of one execution may overlap: after two begins and one
    // end it is still on its way.
    ++m_onItsWay[executionId];
}

void LateAcceptances::sendEnds(int executionId)
{
    // An end without a begin brings the count to -1, and the entry is removed, so no negative
    // count hides a later send.
    if (--m_onItsWay[executionId] <= 0)
        m_onItsWay.remove(executionId);
}

QString LateAcceptances::answersTakenText(const QString &name)
{
    // The name is filled in after translation, so the lookup uses the fixed text with its %1.
    return QCoreApplication::translate("LateAcceptances",
                                       "Ответы задания %1, отправленные до окончания прошлого входа, приняты сервером.")
        .arg(name);
}

QString LateAcceptances::fileTakenText(const QString &name)
{
    return QCoreApplication::translate("LateAcceptances",
                                       "Файл задания %1, отправленный до окончания прошлого входа, принят сервером.")
        .arg(name);
}
