/*
 * Turns navigation calls into clear, push and pop signals, which a page stack connected to this
 * object carries out.
 */
#include "common/pages/GlobalRouter.h"

#include "common/pages/PageNames.h"

GlobalRouter::GlobalRouter(QObject *parent)
    : QObject(parent)
{
}

void GlobalRouter::clearAndPush(const QString &screen)
{
    // The order matters: a clear after the push would take away the new page too.
    emit clear();
    emit push(screen);
}

void GlobalRouter::pushScreen(const QString &screen)
{
    emit push(screen);
}

void GlobalRouter::popTaskDetails()
{
    emit pop(PageNames::TaskDetails);
}

void GlobalRouter::popSupportListPage()
{
    emit pop(PageNames::SupportListPage);
}

void GlobalRouter::pushSupportIssueViewPage()
{
    emit push(PageNames::SupportIssueViewPage);
}

void GlobalRouter::openLocationSettings()
{
}

void GlobalRouter::requestLocationPermission()
{
}

void GlobalRouter::onAuthorizationFailed()
{
    clearAndPush(PageNames::Login);
}
