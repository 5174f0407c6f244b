#pragma once

#include "interactors/async/AsyncAction.h"

#include <QString>

class QObject;

/**
 * Measures one audio file by loading it into a media player of the audio module and taking the first
 * duration it reports. When the module cannot be loaded, the action ends with an error naming why.
 */
class GetAudioDurationAction : public AsyncAction
{
public:
    explicit GetAudioDurationAction(const QString &filePath);
    /** A player still loading is deleted at once: nothing is reported afterwards. */
    ~GetAudioDurationAction() override;

    void execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError) override;

    QString filePath() const { return m_filePath; }
    qint64 durationMs() const { return m_durationMs; }

private:
    /** Disconnects the player and hands it to deferred deletion: it may be the sender up the stack. */
    void releasePlayer();

    QObject *m_player = nullptr;
    QString m_filePath;
    qint64 m_durationMs = 0;
};
