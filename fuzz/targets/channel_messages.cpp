// Messages received over the data channel: the strict readers of each envelope, written back when
// read, and the execution-state message read through Qt's parser.

#include "FuzzTarget.h"

#include "vks/messages/envelopes/AllowEnterMessage.h"
#include "vks/messages/envelopes/ChangeControlAction.h"
#include "vks/messages/envelopes/CompleteMessage.h"
#include "vks/messages/envelopes/CompletedMessage.h"
#include "vks/messages/envelopes/DenyEnterMessage.h"
#include "vks/messages/envelopes/ExecutionSetAnswer.h"
#include "vks/messages/envelopes/ParticipiantInfoMessage.h"
#include "vks/messages/envelopes/RequestEnterMessage.h"
#include "vks/messages/envelopes/RequestParticipantLocation.h"
#include "vks/messages/json/JsonReaders.h"
#include "vks/messages/state/ExecutionStateMessage.h"

using namespace DataChannelMessage;

namespace {

// Refusing a message is the reader's answer to bad input; anything else escaping is a finding.
template<typename Record>
void readAndWrite(const std::string &text)
{
    try {
        Record record;
        readRecordFields(parseJson(text), record);
        (void)record.toJson();
    } catch (const JsonParsingFailed &) {
    } catch (const JsonTypeMismatch &) {
    } catch (const JsonMissingKey &) {
    }
}

template<typename Message>
void readActionAndWrite(const std::string &text)
{
    std::string error;
    const std::shared_ptr<Message> message = Message::fromJson(text, error);
    if (message)
        (void)message->toJson();
}

} // namespace

TELVARION_FUZZ_TARGET(channel_messages)
{
    const std::string text = input.toStdString();
    readActionAndWrite<ExecutionSetAnswer>(text);
    readActionAndWrite<ChangeControlAction>(text);
    readAndWrite<AllowEnterMessage>(text);
    readAndWrite<CompleteMessage>(text);
    readAndWrite<CompletedMessage>(text);
    readAndWrite<DenyEnterMessage>(text);
    readAndWrite<ParticipiantInfoMessage>(text);
    readAndWrite<RequestEnterMessage>(text);
    readAndWrite<RequestParticipantLocation>(text);

    const QJsonDocument document = fuzzJson(input);
    if (document.isObject())
        (void)ExecutionStateMessage::fromJson(document.object());
}
