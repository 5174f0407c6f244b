#pragma once

#include "model/common/GeoStamp.h"
#include "vks/messages/parts/Participant.h"

#include <QJsonObject>

class GeoManager;
class VKSInteractor;

/** The participants of a conference as the data channel carries them: the far one read, the local one built. */
class ConferenceParticipants
{
public:
    /** The participant a received message carries; never fails (defaults). */
    static DataChannelMessage::Participant remoteOf(const QJsonObject &json);
    /** The signed-in user, with their position when it is a usable and actual one. */
    static DataChannelMessage::Participant localOf(const GeoStamp &geoStamp, const GeoManager *geoManager,
                                                   VKSInteractor *interactor);
};
