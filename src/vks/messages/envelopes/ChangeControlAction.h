#pragma once

#include "vks/messages/parts/ControlAction.h"
#include "vks/messages/parts/Participant.h"
#include "vks/messages/json/JsonWriters.h"

#include <memory>
#include <optional>
#include <string>

namespace DataChannelMessage {

/** A control action chosen on the far side. */
class ChangeControlAction
{
public:
    std::optional<std::string> type = std::string("change-control-action");
    std::optional<ControlAction> action;
    std::optional<Participant> participant;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Never null and never throws: a failure sets `error` and keeps what was read before it. */
    static std::shared_ptr<ChangeControlAction> fromJson(const std::string &text, std::string &error);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("type", self.type);
        visit("action", self.action);
        visit("participant", self.participant);
    }
};

} // namespace DataChannelMessage
