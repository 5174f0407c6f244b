#pragma once

#include "network/NetworkCallbacks.h"

#include <boost/optional.hpp>

#include <QtGlobal>
#include <QString>

#include <functional>

class SettingsStore;

/**
 * The account a sending run (its uploads, then its answers) began under: once its sign-in session has
 * ended (a sign-out, another sign-in), the run sends nothing more.
 */
class SendingRun
{
public:
    using ErrorCallback = ::ErrorCallback;

    explicit SendingRun(SettingsStore *settings);

    /** What a run ended by a change of account tells. */
    static QString accountChangedText();

    /** Remembers the sign-in session the run starts in. */
    void begin();
    /** The run is over: nothing is remembered any more. */
    void end();
    /** The run began under another account than the one signed in now. */
    bool isChanged() const;
    /**
     * Ends the run; false, after onError, when it began under another account than the one signed in now.
     */
    bool isCurrent(int executionId, const ErrorCallback &onError);

private:
    SettingsStore *m_settings;
    boost::optional<quint64> m_runSession;
};
