#include "AudioPlayerModel.h"

#include "common/media/AudioModuleAccess.h"
#include "common/media/audio/AudioModule.h"
#include "common/pages/InfoConnectionsModel.h"

#include <QDebug>
#include <QMediaPlayer>

namespace {

/** Calls one of the player's slots from the event loop, never from inside the caller. */
void callLater(QObject *player, const char *slot)
{
    if (!QMetaObject::invokeMethod(player, slot, Qt::QueuedConnection))
        qWarning() << "The audio player has no" << slot;
}

} // namespace

AudioPlayerModel::AudioPlayerModel(InfoConnectionsModel *infoModel, QObject *parent)
    : QObject(parent)
    , m_infoModel(infoModel)
{
}

AudioPlayerModel::~AudioPlayerModel()
{
    delete m_player;
}

void AudioPlayerModel::play(const QString &audioFile, int startPosition)
{
    qInfo() << "Start playing audio";
    const AudioModule *module = audioModule();
    if (!module) {
        if (m_infoModel)
            m_infoModel->showErrorMessageUi(tr("Не удалось воспроизвести аудиозапись"));
        return;
    }
    const bool sameFile = m_player && m_playerFile == audioFile;

    QObject *previous = m_player;
    // A child, so that the model's only player can be found from outside (tests drive its signals).
    m_player = module->createPlayer(this);
    if (previous) {
        // Later, not now: play may run from a slot of the previous player's own signal.
        previous->disconnect();
        previous->setParent(nullptr);
        QMetaObject::invokeMethod(previous, "stop");
        previous->deleteLater();
    }

    QObject *player = m_player;
    callLater(player, "stop");
    module->setPlayerFile(player, audioFile);
    m_playerFile = module->playerFile(player);
    qInfo() << m_playerFile;
    const qint64 position = startPosition;
    QMetaObject::invokeMethod(player, "setPosition", Q_ARG(qint64, position));
    m_positions = module->onPlayerPosition(player, this, [this](qint64 position) { emit positionChanged(position); });
    module->onPlayerMediaStatus(player, this, [this](int status) {
        if (status == QMediaPlayer::EndOfMedia)
            stop();
    });
    callLater(player, "play");

    if (!sameFile)
        emit audioFilePathChanged(audioFile);
}

void AudioPlayerModel::play(const QString &audioFile)
{
    play(audioFile, 0);
}

void AudioPlayerModel::pause()
{
    qInfo() << "Pause playing audio";
    if (!m_player)
        return;
    disconnect(m_positions);
    callLater(m_player, "pause");
}

void AudioPlayerModel::stop()
{
    qInfo() << "Stop playing audio";
    if (!m_player)
        return;
    disconnect(m_positions);
    callLater(m_player, "stop");
    emit audioFilePathChanged(QString());
}
