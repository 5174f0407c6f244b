#pragma once

#include "interactors/async/GetAudioDurationAction.h"
#include "interactors/audio/AudioFilesDuration.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

/**
 * Measures recordings with the audio module's player, as the program does; while holding, each length (or failure)
 * measured waits until the test lets it go, so that a test decides what happens between the measurement and its
 * report (another inspector's sign-in) by events, not by time.
 */
class HeldAudioDurations
{
public:
    bool holding = false;

    /** The probe to hand to the recordings' use case. */
    AudioFilesDuration::Probe probe()
    {
        return [this](const QString &filePath) { return std::make_unique<Action>(filePath, this); };
    }

    /** Measurements done and held back. */
    int held() const { return m_held.size(); }
    /** The files measured so far, held or let go. */
    QStringList measured() const { return m_measured; }

    /** Lets every held report go, in the order measured, and stops holding. */
    void release()
    {
        holding = false;
        const QList<std::function<void()>> reports = std::exchange(m_held, {});
        for (const std::function<void()> &report : reports)
            report();
    }

private:
    class Action : public GetAudioDurationAction
    {
    public:
        Action(const QString &filePath, HeldAudioDurations *gate)
            : GetAudioDurationAction(filePath)
            , m_gate(gate)
        {
        }

        void execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError) override
        {
            // A report let go after this action is gone reaches nothing, as the player's would.
            const std::weak_ptr<char> alive = m_alive;
            HeldAudioDurations *gate = m_gate;
            const QString path = filePath();
            GetAudioDurationAction::execute(
                [gate, alive, path, onFinished] {
                    gate->report(path, [alive, onFinished] {
                        if (!alive.expired() && onFinished)
                            onFinished();
                    });
                },
                onStep,
                [gate, alive, path, onError](const NetworkFailure &failure) {
                    gate->report(path, [alive, onError, failure] {
                        if (!alive.expired() && onError)
                            onError(failure);
                    });
                });
        }

    private:
        HeldAudioDurations *m_gate;
        std::shared_ptr<char> m_alive = std::make_shared<char>(0);
    };

    void report(const QString &filePath, const std::function<void()> &report)
    {
        m_measured << filePath;
        if (holding)
            m_held << report;
        else
            report();
    }

    QList<std::function<void()>> m_held;
    QStringList m_measured;
};
