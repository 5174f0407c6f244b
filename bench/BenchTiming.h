#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

// Best of seven rounds, in nanoseconds per run: the least disturbed round is the one to compare.
inline double bestNanosecondsPerRun(const std::function<void()> &work, int runs)
{
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int run = 0; run < runs; ++run)
            work();
        rounds.push_back(double(timer.nsecsElapsed()) / runs);
    }
    return *std::min_element(rounds.begin(), rounds.end());
}
