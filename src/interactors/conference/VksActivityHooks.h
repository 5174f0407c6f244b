#pragma once

#include <QGeoCoordinate>

#include <functional>

/**
 * What the conference asks of the activity screen: the position of its selected control object and the end of
 * the inspector's room. Both hooks are empty until the screen hands them over (or once it is gone): there is then
 * no selected object and no room to close.
 */
struct VksActivityHooks
{
    /** False when no object is selected or its position is unknown. */
    std::function<bool(QGeoCoordinate &coordinate)> selectedObjectCoordinate;
    std::function<void()> closeRoom;
};
