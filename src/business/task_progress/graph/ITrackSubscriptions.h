#pragma once

#include "model/content/attachments/ComponentIdItem.h"

/** What the task state manager asks of the track recording: whether a track component is recording now. */
class ITrackSubscriptions
{
public:
    virtual ~ITrackSubscriptions() = default;

    virtual bool isSubscribed(const ComponentIdItem &key) const = 0;
};
