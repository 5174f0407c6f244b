#pragma once

/** One stored point of a task's route or polygon; the database gives the id. */
struct TaskPointDbItem
{
    int id = 0;
    double lat = 0;
    double lng = 0;
    int taskId = 0;

    TaskPointDbItem() = default;
    TaskPointDbItem(int id, double lat, double lng, int taskId)
        : id(id), lat(lat), lng(lng), taskId(taskId)
    {
    }

    bool operator==(const TaskPointDbItem &other) const
    {
        return id == other.id && lat == other.lat && lng == other.lng && taskId == other.taskId;
    }
    bool operator!=(const TaskPointDbItem &other) const { return !(*this == other); }
};
