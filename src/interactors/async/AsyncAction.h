#pragma once

#include "network/NetworkCallbacks.h"

#include <QString>

#include <functional>

/**
 * One asynchronous step of a batch: downloads a file, uploads an attachment, measures a recording.
 * It reports its end once, or its failure once with its text and kind, and may report progress between.
 * A destroyed action never calls back: whatever it waits for is aborted or its callbacks are guarded.
 */
class AsyncAction
{
public:
    using Callback = std::function<void()>;
    using ErrorCallback = ::ErrorCallback;

    AsyncAction() = default;
    virtual ~AsyncAction() = default;
    AsyncAction(const AsyncAction &) = delete;
    AsyncAction &operator=(const AsyncAction &) = delete;

    virtual void execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError) = 0;

protected:
    // A callback may start the next batch on this very action, whose execute replaces the stored callbacks:
    // each report calls a copy, so that the closure running is never destroyed under it. An empty callback
    // is not called.
    void reportFinished() const
    {
        const Callback call = m_onFinished;
        if (call)
            call();
    }
    void reportStep() const
    {
        const Callback call = m_onStep;
        if (call)
            call();
    }
    void reportError(const NetworkFailure &message) const
    {
        const ErrorCallback call = m_onError;
        if (call)
            call(message);
    }

    Callback m_onFinished;
    Callback m_onStep;
    ErrorCallback m_onError;
};
