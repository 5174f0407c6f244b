#pragma once

#include "interactors/async/GroupAsyncAction.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

/** Measures audio files one after another. */
class AudioFilesDuration
{
public:
    using Durations = QMap<QString, qint64>;

    /**
     * Success gets each non-empty path with its duration in milliseconds. A second list while the
     * first is still measured is refused; the first goes on.
     */
    void computeAudioListDurationsMs(const QStringList &paths, const std::function<void(const Durations &)> &success,
                                     const std::function<void(const QString &message)> &error);

private:
    GroupAsyncAction m_group;
};
