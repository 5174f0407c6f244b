// Multipart bodies serialised without network traffic, from parts whose headers and bodies come
// from the input: lines "name: value" for headers, a blank line, then the body, parts split on NUL.

#include "FuzzTarget.h"

#include "common/multipart/MultiPartSerializer.h"

#include <QBuffer>
#include <QHttpMultiPart>

#include <memory>

TELVARION_FUZZ_TARGET(multipart)
{
    static const std::unique_ptr<FakeNetworkAccessManager> manager = createFakeNetworkAccessManager();
    const auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    bool deviceBody = false;
    for (const QByteArray &chunk : input.split('\0')) {
        const int blank = chunk.indexOf("\n\n");
        const QByteArray head = blank < 0 ? chunk : chunk.left(blank);
        const QByteArray body = blank < 0 ? QByteArray() : chunk.mid(blank + 2);
        QHttpPart part;
        for (const QByteArray &line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0)
                part.setRawHeader(line.left(colon), line.mid(colon + 1).trimmed());
        }
        // Every other part streams its body from a device, as files are sent.
        if (deviceBody) {
            auto *buffer = new QBuffer(multiPart.get());
            buffer->setData(body);
            buffer->open(QIODevice::ReadOnly);
            part.setBodyDevice(buffer);
        } else {
            part.setBody(body);
        }
        deviceBody = !deviceBody;
        multiPart->append(part);
    }
    (void)serializeMultiPart(manager, multiPart.get());
}
