/*
 * Takes map positions from QML and reports the end of a refresh by signal, working through three
 * objects it is given and does not own.
 */
#pragma once

#include <QObject>
#include <QString>

class ITasksProgressListInteractor;
class InfoConnectionsModel;
class ProgressTasksListInteractor;

/** Refreshes the task lists for the place the map shows, once the map has moved far enough. */
class OpenedTasksLoadingModel : public QObject
{
    Q_OBJECT

public:
    OpenedTasksLoadingModel(ProgressTasksListInteractor *progressTasksListInteractor,
                            ITasksProgressListInteractor *tasksProgressListInteractor,
                            InfoConnectionsModel *infoConnectionsModel, QObject *parent = nullptr);

    /* A call with both flags false does nothing near the last location. */
    Q_INVOKABLE void refresh(double latitude, double longitude, double zoom, bool forceRefresh = false,
                             bool fromRefreshButton = false);

signals:
    /* One of these two signals follows a refresh that was started and has ended, none a skipped
       one. */
    void onRefreshComplete();
    void onRefreshError(QString error);

private:
    bool hasMoved(double latitude, double longitude, double zoom) const;

    ProgressTasksListInteractor *m_progressTasksListInteractor;
    ITasksProgressListInteractor *m_tasksProgressListInteractor;
    InfoConnectionsModel *m_infoConnectionsModel;
};
