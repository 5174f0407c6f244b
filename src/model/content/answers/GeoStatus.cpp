/*
 * Translates a status into its word and back, both ways through the same three constants so that
 * the spellings agree.
 */
#include "model/content/answers/GeoStatus.h"

namespace {
const char *const validWord = "Valid";
const char *const invalidWord = "Invalid";
const char *const fakeWord = "Fake";
} // namespace

QString geoStatusToString(const GeoStatus &status)
{
    switch (status.value()) {
    case GeoStatus::Valid:
        return QString::fromLatin1(validWord);
    case GeoStatus::Invalid:
        return QString::fromLatin1(invalidWord);
    case GeoStatus::Fake:
        return QString::fromLatin1(fakeWord);
    // A value such as 7 ends here as empty text, which reads back as 0, so numbers outside the
    // table do not survive a round trip.
    default:
        return QString();
    }
}

GeoStatus geoStatusFromString(const QString &word)
{
    if (word == QLatin1String(validWord))
        return GeoStatus(GeoStatus::Valid);
    if (word == QLatin1String(invalidWord))
        return GeoStatus(GeoStatus::Invalid);
    if (word == QLatin1String(fakeWord))
        return GeoStatus(GeoStatus::Fake);
    return GeoStatus();
}
