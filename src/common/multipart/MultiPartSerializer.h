#pragma once

#include "common/multipart/FakeNetworkAccessManager.h"

#include <QByteArray>

#include <memory>

class QHttpMultiPart;

// Turns a multipart object into the bytes of its request body, without any network traffic.

std::unique_ptr<FakeNetworkAccessManager> createFakeNetworkAccessManager();

/** The body that posting the multipart would send; the manager keeps it until its next post. */
QByteArray serializeMultiPart(const std::unique_ptr<FakeNetworkAccessManager> &manager, QHttpMultiPart *multiPart);
