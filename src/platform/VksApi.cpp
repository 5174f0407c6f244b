/*
 * Answers a session start or a connection check with an error and does nothing in the other
 * operations. Both answers go through answerLater, which posts the error callback to the event
 * loop, so it arrives after the call has returned.
 */
#include "platform/VksApi.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace {

// Later, on the caller's event loop, as the library answers.
void answerLater(const std::function<void(const QString &)> &onError)
{
    // Calling an empty std::function would throw, so a missing callback ends here.
    if (!onError)
        return;
    // The lambda copies the callback, since the reference is gone when the timer fires. The
    // application is the context object, so the answer does not depend on the VksApi object
    // staying alive.
    QTimer::singleShot(0, QCoreApplication::instance(), [onError] { onError(VksApi::noLibraryMessage()); });
}

} // namespace

VksApi::VksApi() = default;

VksApi::~VksApi() = default;

QString VksApi::noLibraryMessage()
{
    return QStringLiteral("Библиотека видеоконференций отсутствует на этом устройстве");
}

void VksApi::start(const QString &, const QString &, const QString &, const QString &, const QString &, bool,
                   std::function<void()>, std::function<void(const QString &)> onError, unsigned int, unsigned int)
{
    qWarning() << "VksApi::start: no conference library";
    answerLater(onError);
}

// Does not withdraw an answer already queued by start.
void VksApi::stop() {}

void VksApi::checkVksConnection(const QString &, std::function<void(bool)>,
                                std::function<void(const QString &)> onError)
{
    qWarning() << "VksApi::checkVksConnection: no conference library";
    answerLater(onError);
}

void VksApi::stopCheckVksConnection() {}
void VksApi::getFromDataChannel(std::function<void(const QByteArray &)>) {}
void VksApi::setToDataChannel(const QByteArray &) {}
void VksApi::setStartDataChannelCallBack(std::function<void(bool)>) {}
void VksApi::setPeerLeavedCallBack(std::function<void(const QString &)>) {}
void VksApi::setPeerTrackAddedCallBack(std::function<void()>) {}
void VksApi::setAllowVideoCallBack(std::function<void(bool)>) {}
void VksApi::startTransmisson(bool) {}
void VksApi::setVolume(float) {}
void VksApi::setMicrophoneVolume(int) {}
void VksApi::setMicrophoneMute(bool) {}
void VksApi::setVideoTrackEnabled(bool) {}
void VksApi::getImage(std::function<void(const QImage &)>) {}
