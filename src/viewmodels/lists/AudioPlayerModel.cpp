#include "AudioPlayerModel.h"

#include <QDebug>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

AudioPlayerModel::AudioPlayerModel(QObject *parent)
    : QObject(parent)
{
}

AudioPlayerModel::~AudioPlayerModel()
{
    delete m_player;
}

void AudioPlayerModel::play(const QString &audioFile, int startPosition)
{
    qInfo() << "Start playing audio";
    const bool sameFile = m_player && m_player->media().request().url().toLocalFile() == audioFile;

    QMediaPlayer *previous = m_player;
    // A child, so that the model's only player can be found from outside (tests drive its signals).
    m_player = new QMediaPlayer(this);
    if (previous) {
        // Later, not now: play may run from a slot of the previous player's own signal.
        previous->disconnect();
        previous->setParent(nullptr);
        previous->stop();
        previous->deleteLater();
    }

    QMediaPlayer *player = m_player;
    QTimer::singleShot(0, player, &QMediaPlayer::stop);
    player->setMedia(QUrl::fromLocalFile(audioFile));
    qInfo() << player->media().request().url().toLocalFile();
    player->setPosition(startPosition);
    connect(player, &QMediaPlayer::positionChanged, this, &AudioPlayerModel::positionChanged);
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            stop();
    });
    QTimer::singleShot(0, player, &QMediaPlayer::play);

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
    disconnect(m_player, &QMediaPlayer::positionChanged, this, &AudioPlayerModel::positionChanged);
    QTimer::singleShot(0, m_player, &QMediaPlayer::pause);
}

void AudioPlayerModel::stop()
{
    qInfo() << "Stop playing audio";
    if (!m_player)
        return;
    disconnect(m_player, &QMediaPlayer::positionChanged, this, &AudioPlayerModel::positionChanged);
    QTimer::singleShot(0, m_player, &QMediaPlayer::stop);
    emit audioFilePathChanged(QString());
}
