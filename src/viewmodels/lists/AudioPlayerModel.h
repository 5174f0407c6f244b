#pragma once

#include <QObject>
#include <QString>

class QMediaPlayer;

/** Plays one local audio file at a time for the pages, which follow its position and its path. */
class AudioPlayerModel : public QObject
{
    Q_OBJECT

public:
    explicit AudioPlayerModel(QObject *parent = nullptr);
    ~AudioPlayerModel() override;

    /** Starts the file from `startPosition` milliseconds on a new player. */
    Q_INVOKABLE void play(const QString &audioFile, int startPosition);
    Q_INVOKABLE void play(const QString &audioFile);
    /** There is no resume: playback goes on only through a new play. */
    Q_INVOKABLE void pause();
    Q_INVOKABLE void stop();

signals:
    void positionChanged(qlonglong position);
    /** The file now played, or an empty path after a stop. */
    void audioFilePathChanged(const QString &audioFile);

private:
    QMediaPlayer *m_player = nullptr;
};
