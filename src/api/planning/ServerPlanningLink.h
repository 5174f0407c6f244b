#pragma once

#include <boost/optional.hpp>

#include <QString>

/** A record that planned events point to by link id; its second text names the event's detail. */
struct ServerPlanningLink
{
    boost::optional<int> linkId;
    QString firstText;
    QString secondText;
    QString thirdText;
    QString fourthText;
    QString fifthText;
    QString sixthText;
    QString seventhText;
    QString eighthText;
};
