#pragma once

#include "api/auth/ServerAgentDataHeaderResponse.h"
#include "api/auth/ServerAgentDataResponse.h"
#include "model/account/AgentData.h"
#include "model/account/AgentDataHeader.h"
#include "model/account/ScreenData.h"

/** The signed-in user; the reply's provider and photo are not kept, the account number is 0. */
AgentData toAgentData(const ServerAgentDataResponse &agent);
ScreenData toScreenData(const ServerAgentDataResponse::ScreenResponse &screen);
AgentDataHeader toAgentDataHeader(const ServerAgentDataHeaderResponse &header);
