/*
 * Shows the indicator at once and returns a closure whose copies share one flag, so only the first
 * call hides it.
 */
#include "BusyIndicatorLease.h"

#include "common/pages/InfoConnectionsModel.h"

#include <memory>

std::function<void()> BusyIndicatorLease::show(InfoConnectionsModel *info)
{
    info->showBusyIndicatorUi();
    auto hidden = std::make_shared<bool>(false);
    return [info, hidden] {
        if (*hidden)
            return;
        *hidden = true;
        info->hideBusyIndicatorUi();
    };
}
