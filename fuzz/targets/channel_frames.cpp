// Frames received over the data channel, each preceded by its length in two bytes: pieces of
// messages reassembled, inflated within their bound and checked, and acknowledgements.

#include "FuzzTarget.h"

#include "vks/channel/ChannelTransport.h"

TELVARION_FUZZ_TARGET(channel_frames)
{
    ChannelSettingsData settings;
    // Small enough that a bomb is refused well inside the fuzzer's memory limit.
    settings.maxInflatedSize = 1024 * 1024;
    settings.currentTimeMs = [] { return qint64(1718000000000); };
    ChannelTransport transport([](const QByteArray &) {}, [](const std::string &) {}, settings);
    transport.setActorId(31);

    int offset = 0;
    while (offset + 2 <= input.size()) {
        const int length = (quint8(input.at(offset)) << 8) | quint8(input.at(offset + 1));
        offset += 2;
        transport.onFrame(input.mid(offset, length));
        offset += length;
    }
}
