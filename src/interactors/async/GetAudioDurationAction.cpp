#include "GetAudioDurationAction.h"

#include <QMediaPlayer>
#include <QUrl>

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

    releasePlayer();
    m_player = new QMediaPlayer();
    QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, m_player, [this](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::InvalidMedia)
            return;
        releasePlayer();
        if (m_onError)
            m_onError(QStringLiteral("Invalid media status"));
    });
    QObject::connect(m_player, &QMediaPlayer::durationChanged, m_player, [this](qint64 duration) {
        releasePlayer();
        m_durationMs = duration;
        if (m_onFinished)
            m_onFinished();
    });
    m_player->setMedia(QUrl::fromLocalFile(m_filePath));
}

void GetAudioDurationAction::releasePlayer()
{
    if (!m_player)
        return;
    QObject::disconnect(m_player, nullptr, m_player, nullptr);
    m_player->deleteLater();
    m_player = nullptr;
}
