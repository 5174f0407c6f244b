// Values inside replies and answers: geometries, photo checks (also as stored text), check-ins,
// entity values with their complex classifier values, and answered positions.

#include "FuzzTarget.h"

#include "model/common/ServerGeometryData.h"
#include "model/content/answers/CheckInAnswer.h"
#include "model/content/answers/PhotoCheckData.h"
#include "model/content/entities/ServerComplexEntityValueData.h"
#include "model/reply/ServerEntityValueData.h"
#include "model/reply/progress/ServerGeoValueData.h"

// The same input is read along independent paths and every result is dropped: what counts is that
// reading it and converting it back does not crash.
TELVARION_FUZZ_TARGET(record_values)
{
    const QString text = QString::fromUtf8(input);
    (void)PhotoCheckData::fromJsonString(text);
    (void)PhotoCheckData::listFromJsonString(text);

    const QJsonDocument document = fuzzJson(input);
    // The entity values reader takes an array, so an input that parses to an object skips it.
    if (document.isArray())
        (void)entityValuesFromJson(document.array());
    forEachFuzzObject(document, [](const QJsonObject &object) {
        // Kept in a variable because three conversions run on the one parsed geometry, whatever
        // its type and coordinates claim to be.
        const ServerGeometryData geometry = ServerGeometryData::fromJson(object);
        (void)geometry.toVariantMap();
        (void)geometry.toCoordinate();
        (void)geometry.toCoordinateList();
        const PhotoCheckData check = PhotoCheckData::fromJson(object);
        (void)check.toJsonString();
        (void)check.toVariantMap();
        (void)CheckInAnswer::fromJson(object).toString();
        (void)ServerComplexEntityValueData::fromJson(object).toJson();
        (void)ServerEntityValueData::fromJson(object);
        (void)toAnswerGeoData(ServerGeoValueData::fromJson(object));
    });
}
