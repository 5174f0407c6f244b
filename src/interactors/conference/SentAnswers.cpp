#include "interactors/conference/SentAnswers.h"

#include "vks/messages/envelopes/ExecutionSetAnswer.h"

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
    for (auto member = written.MemberBegin(); member != written.MemberEnd(); ++member) {
        if (member->name == "uuid")
            withNull.AddMember("answer", rapidjson::Value(rapidjson::kNullType), pool);
        withNull.AddMember(member->name, member->value, pool);
    }
    written = withNull;
    return prettyJsonText(document);
}

void SentAnswers::sent(const QByteArray &digest, const AnsweredComponentData &answer)
{
    if (digest.isEmpty() || answer.uuid.isEmpty())
        return;
    Entry &entry = m_answers[answer.uuid];
    entry.answer = answer;
    entry.digest = digest;
    entry.order = ++m_sentCount;
}

void SentAnswers::hold(const std::function<bool(const QByteArray &digest)> &unacknowledged)
{
    for (auto entry = m_answers.begin(); entry != m_answers.end();) {
        if (entry->second.digest.isEmpty()) {
            ++entry;
        } else if (unacknowledged(entry->second.digest)) {
            entry->second.digest.clear();
            ++entry;
        } else {
            entry = m_answers.erase(entry);
        }
    }
}

QList<AnsweredComponentData> SentAnswers::takeHeld()
{
    std::vector<Entry> held;
    for (auto entry = m_answers.begin(); entry != m_answers.end();) {
        if (entry->second.digest.isEmpty()) {
            held.push_back(entry->second);
            entry = m_answers.erase(entry);
        } else {
            ++entry;
        }
    }
    std::sort(held.begin(), held.end(), [](const Entry &a, const Entry &b) {
        return a.answer.endTime != b.answer.endTime ? a.answer.endTime < b.answer.endTime : a.order < b.order;
    });
    QList<AnsweredComponentData> answers;
    for (const Entry &entry : held)
        answers.append(entry.answer);
    return answers;
}

void SentAnswers::clear()
{
    m_answers.clear();
}

int SentAnswers::heldCount() const
{
    return static_cast<int>(std::count_if(m_answers.cbegin(), m_answers.cend(),
                                          [](const auto &entry) { return entry.second.digest.isEmpty(); }));
}
