#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class InfoConnectionsModel;

/**
 * Plays one local audio file at a time for the pages, which follow its position and its path. The
 * player comes from the audio module, loaded on the first play; when it cannot be loaded, nothing
 * plays and the page is told so through the message model.
 */
class AudioPlayerModel : public QObject
{
    Q_OBJECT

public:
    explicit AudioPlayerModel(InfoConnectionsModel *infoModel = nullptr, QObject *parent = nullptr);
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
    InfoConnectionsModel *m_infoModel;
    // A QMediaPlayer of the audio module, a child of the model.
    QPointer<QObject> m_player;
    QString m_playerFile;
    QMetaObject::Connection m_positions;
};
