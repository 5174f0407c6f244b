/*
 * Turns a position sample into the geo part of an answer.
 */
#include "model/content/answers/AnswerGeoData.h"

#include "model/common/GeoStamp.h"

#include <QDateTime>

AnswerGeoData AnswerGeoData::fromPosition(const GeoStamp &position, const GeoStatus &status)
{
    // The clock gives milliseconds and timeline holds seconds; the integer division drops the
    // rest, so 5999 becomes 5. Accuracy and speed are narrowed to float.
    return AnswerGeoData({position.latitude, position.longitude}, QDateTime::currentMSecsSinceEpoch() / 1000,
                         static_cast<float>(position.horizontalAccuracy), static_cast<float>(position.groundSpeed),
                         status);
}
