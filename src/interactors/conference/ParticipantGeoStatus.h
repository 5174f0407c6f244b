#pragma once

#include "vks/messages/parts/Participant.h"

class VKSInteractor;

/** The verdict on a control person's position and device, shown on the conference page through the interactor. */
class ParticipantGeoStatus
{
public:
    explicit ParticipantGeoStatus(VKSInteractor *interactor);

    void check(const DataChannelMessage::Participant &participant);
    void checkDistance(bool mocked, bool hasPosition, double latitude, double longitude, double accuracy);
    void reset();

private:
    VKSInteractor *m_interactor;
};
