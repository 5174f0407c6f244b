/*
 * Learns a file's length from a media player, which reports it asynchronously while loading. The
 * execute method connects the handlers and then sets the file; the first duration or an invalid
 * media status releases the player and ends the action. The duration is kept for durationMs.
 */
#include "GetAudioDurationAction.h"

#include "common/media/AudioModuleAccess.h"
#include "common/media/audio/AudioModule.h"

#include <QMediaPlayer>

GetAudioDurationAction::GetAudioDurationAction(const QString &filePath)
    : m_filePath(filePath)
{
}

GetAudioDurationAction::~GetAudioDurationAction()
{
    delete m_player;
}

void GetAudioDurationAction::execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError)
{
    m_onFinished = onFinished;
    m_onStep = onStep;
    m_onError = onError;

    // A second execute drops the player of the first, whose late signals would otherwise end the
    // new run.
    releasePlayer();
    QString moduleError;
    const AudioModule *module = audioModule(&moduleError);
    if (!module) {
        reportError(NetworkFailure(QStringLiteral("Audio player is unavailable: %1").arg(moduleError),
                                   NetworkFailure::DeviceFault));
        return;
    }
    m_player = module->createPlayer(nullptr);
    module->onPlayerMediaStatus(m_player, m_player, [this](int status) {
        if (status != QMediaPlayer::InvalidMedia)
            return;
        releasePlayer();
        reportError(NetworkFailure(QStringLiteral("Invalid media status"), NetworkFailure::DeviceFault));
    });
    module->onPlayerDuration(m_player, m_player, [this](qint64 duration) {
        // Released before the report, so a further duration change cannot finish the action twice
        // and the callback finds no player left.
        releasePlayer();
        m_durationMs = duration;
        reportFinished();
    });
    // Set last, so that both handlers are in place for whatever loading reports.
    module->setPlayerFile(m_player, m_filePath);
}

void GetAudioDurationAction::releasePlayer()
{
    if (!m_player)
        return;
    QObject::disconnect(m_player, nullptr, m_player, nullptr);
    m_player->deleteLater();
    m_player = nullptr;
}
