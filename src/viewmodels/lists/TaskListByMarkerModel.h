#pragma once

#include "viewmodels/lists/BaseTaskListModel.h"

/** The tasks of the active list type stored under one map marker. */
class TaskListByMarkerModel : public BaseTaskListModel
{
    Q_OBJECT

public:
    TaskListByMarkerModel(TaskListInteractor *taskListInteractor, InfoConnectionsModel *infoConnectionsModel,
                          NetworkStateInteractor *networkStateInteractor, TaskStateModel *taskStateModel,
                          GeoManager *geoManager, QObject *parent = nullptr);

    Q_INVOKABLE void update() override;
    /** No reload: the page calls update afterwards. */
    Q_INVOKABLE void setMarkerId(int markerId) { m_markerId = markerId; }

    /** No marker is chosen either. */
    void forgetSignedInData() override;
    void refreshTasks() override;
    void clearUnallocatedTasks() override;

private:
    int m_markerId = -1;
};
