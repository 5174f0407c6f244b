#pragma once

#include <functional>

class QObject;

/**
 * What runs at the program's end (the application's aboutToQuit), in the order of what is cheap and
 * precious first, whatever order the services were built in: what was typed is stored before anything
 * is stopped, and what is stopped before anything is waited for. Within a step, work runs in the order
 * it was added.
 */
class EndOfRun
{
public:
    enum class Step
    {
        /** Stores what the inspector gave and is not yet stored; a matter of milliseconds. */
        Store,
        /** Stops what runs (a conference, a recording) without waiting for it. */
        Stop,
        /** Waits, within a bound, for what was stopped to be closed and kept. */
        Wait,
    };

    /**
     * Runs work at the end in its step's place, as long as owner lives; nothing without an application
     * object.
     */
    static void add(QObject *owner, Step step, std::function<void()> work);
};
