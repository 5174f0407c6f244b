#pragma once

#include "interactors/tasks/ITasksProgressListInteractor.h"

class SettingsStore;

/** Keeps the last map position in the user settings; the task lists themselves are filled elsewhere. */
class TasksProgressListInteractor : public ITasksProgressListInteractor
{
public:
    explicit TasksProgressListInteractor(SettingsStore *settings);

    Location currentLocation() const override;
    /** Nothing to do: the requests around a position are ProgressTasksListInteractor's. */
    void proceedNewLocations(double latitude, double longitude, double zoom) override;
    void proceedCurrentLocation() override;
    void setLastLocation(const Location &location) override;
    Location lastLocation() const override;

private:
    SettingsStore *m_settings;
};
