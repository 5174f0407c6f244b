#pragma once

#include <QObject>
#include <QString>

/** The only way the program drives the QML page stack: it holds no state, it only emits. */
class GlobalRouter : public QObject
{
    Q_OBJECT

public:
    explicit GlobalRouter(QObject *parent = nullptr);

    void clearAndPush(const QString &screen);
    void pushScreen(const QString &screen);
    void popTaskDetails();
    void popSupportListPage();
    void pushSupportIssueViewPage();
    // The phone asks for these through system dialogs; nothing to do here.
    void openLocationSettings();
    void requestLocationPermission();

signals:
    void clear();
    void push(QString screen);
    void pop(QString screen);
    void pushActivitiesList(int activityTypeId, int pageNumber);
    void pushEvent(QString eventName, QString createdDateTime);

public slots:
    void onAuthorizationFailed();
};
