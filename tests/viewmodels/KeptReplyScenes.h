#pragma once

#include "KeptReplyRoads.h"

#include <functional>
#include <memory>

/** The maker of a road's scene: each row of the road gets a scene of its own, made with these arguments. */
template <typename Scene, typename... Arguments>
std::function<std::unique_ptr<ReplyRoadScene>()> made(Arguments... arguments)
{
    return [arguments...] { return std::unique_ptr<ReplyRoadScene>(new Scene(arguments...)); };
}
