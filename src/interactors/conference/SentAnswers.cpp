/*
 * Builds the text of an answer for the peer and keeps each sent answer in a map by its uuid,
 * mirrored on disk through HeldConferenceAnswers. An entry with a digest is out and waits for its
 * acknowledgement; hold() empties the digest of what was not acknowledged, and takeHeld() hands
 * those answers back for the same execution. Sending one again goes through sent(), which gives
 * its entry a digest anew. acknowledged() finds the entry by digest and lets it go.
 */
#include "interactors/conference/SentAnswers.h"

#include "storage/database/HeldConferenceAnswers.h"
#include "vks/messages/envelopes/ExecutionSetAnswer.h"

#include <QDebug>

#include <rapidjson/document.h>

#include <algorithm>
#include <vector>

using namespace DataChannelMessage;

std::string SentAnswers::messageText(const AnsweredComponentData &answer, const Participant &participant)
{
    Action action;
    action.title = answer.stringAnswer.toStdString();
    const bool cleared = answer.listAnswer.isEmpty();
    if (!cleared) {
        bool isNumber = false;
        action.answer = answer.listAnswer.first().toLongLong(&isNumber);
        if (!isNumber)
            return std::string();
    }
    action.uuid = answer.uuid.toStdString();
    action.endTime = answer.endTime;
    ExecutionSetAnswer message;
    message.action = action;
    message.participant = participant;
    if (!cleared)
        return message.toJson();
    // The record leaves an empty field out; a cleared answer says so with null, in the place of the value.
    JsonDocument document = message.toJsonValue();
    JsonAllocator &pool = document.GetAllocator();
    rapidjson::Value &written = document["action"];
    rapidjson::Value withNull(rapidjson::kObjectType);
    // The null goes in just before the uuid, and the other fields keep their order. AddMember
    // moves the name and the value out of the old object: the name has to be compared first, and
    // the old object is replaced as a whole after the loop.
    for (auto member = written.MemberBegin(); member != written.MemberEnd(); ++member) {
        if (member->name == "uuid")
            withNull.AddMember("answer", rapidjson::Value(rapidjson::kNullType), pool);
        withNull.AddMember(member->name, member->value, pool);
    }
    written = withNull;
    return prettyJsonText(document);
}

void SentAnswers::sent(const QByteArray &digest, const AnsweredComponentData &answer, int executionId)
{
    if (digest.isEmpty() || answer.uuid.isEmpty())
        return;
    Entry &entry = m_answers[answer.uuid];
    entry.answer = answer;
    entry.answer.executionId = executionId;
    entry.executionId = executionId;
    entry.digest = digest;
    const boost::optional<qint64> kept = HeldConferenceAnswers::keep(executionId, entry.answer);
    entry.onDisk = bool(kept);
    if (!kept)
        qWarning().noquote() << "SentAnswers: the answer" << answer.uuid
                             << "is kept in memory only until the peer acknowledges it";
    // An answer the disk refused still needs a place in the sending order: after order 7 it gets
    // 8.
    entry.order = kept ? *kept : m_lastOrder + 1;
    m_lastOrder = std::max(m_lastOrder, entry.order);
}

void SentAnswers::acknowledged(const QByteArray &digest)
{
    for (auto entry = m_answers.begin(); entry != m_answers.end(); ++entry) {
        // Sending again overwrites the digest, so an acknowledgement that matches only the earlier
        // message finds nothing here and the newer answer stays.
        if (entry->second.digest == digest) {
            letGo(entry->second);
            m_answers.erase(entry);
            return;
        }
    }
}

void SentAnswers::letGo(const Entry &entry)
{
    if (entry.onDisk && !HeldConferenceAnswers::release(entry.answer.uuid, entry.order))
        qWarning().noquote() << "SentAnswers: the acknowledged answer" << entry.answer.uuid
                             << "stays on disk and goes once more";
}

void SentAnswers::hold(const std::function<bool(const QByteArray &digest)> &unacknowledged)
{
    for (auto entry = m_answers.begin(); entry != m_answers.end();) {
        // Held since an earlier call: there is no message left to ask about.
        if (entry->second.digest.isEmpty()) {
            ++entry;
        } else if (unacknowledged(entry->second.digest)) {
            entry->second.digest.clear();
            ++entry;
        } else {
            letGo(entry->second);
            entry = m_answers.erase(entry);
        }
    }
}

QList<AnsweredComponentData> SentAnswers::takeHeld(int executionId)
{
    if (executionId == 0)
        return {};
    std::vector<Entry> held;
    for (const auto &entry : m_answers) {
        if (entry.second.digest.isEmpty() && entry.second.executionId == executionId)
            held.push_back(entry.second);
    }
    // What an earlier run sent and the peer never acknowledged; an answer sent in this run stands for its uuid.
    const boost::optional<QList<HeldConferenceAnswers::Held>> kept = HeldConferenceAnswers::of(executionId);
    for (const HeldConferenceAnswers::Held &one : kept.value_or(QList<HeldConferenceAnswers::Held>())) {
        if (m_answers.count(one.answer.uuid) > 0)
            continue;
        Entry entry;
        entry.answer = one.answer;
        entry.executionId = executionId;
        entry.order = one.order;
        entry.onDisk = true;
        // Orders read from disk raise the counter, so an answer later kept in memory only still
        // sorts behind them.
        m_lastOrder = std::max(m_lastOrder, one.order);
        m_answers[one.answer.uuid] = entry;
        held.push_back(entry);
    }
    std::sort(held.begin(), held.end(), [](const Entry &a, const Entry &b) {
        // End times 100, 90 and 100 with orders 5, 7 and 3 come out as 90/7, 100/3, 100/5.
        return a.answer.endTime != b.answer.endTime ? a.answer.endTime < b.answer.endTime : a.order < b.order;
    });
    QList<AnsweredComponentData> answers;
    for (const Entry &entry : held)
        answers.append(entry.answer);
    return answers;
}

// With five answers on disk, two of them out, and one more held in memory only, the result is 1 +
// (5 - 2) = 4.
int SentAnswers::heldCount() const
{
    int memoryOnly = 0;
    int out = 0;
    for (const auto &entry : m_answers) {
        if (entry.second.digest.isEmpty() && !entry.second.onDisk)
            ++memoryOnly;
        if (!entry.second.digest.isEmpty() && entry.second.onDisk)
            ++out;
    }
    // Every answer on disk is held but those whose message is still out.
    return memoryOnly + std::max(0, HeldConferenceAnswers::count() - out);
}
