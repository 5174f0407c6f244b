/*
 * Fills a violation from JSON, handing the nested arrays to the readers of previous injunctions
 * and documents, and the status word to the enumeration lookup. Values of the wrong type fall back
 * to empty, zero or invalid ones.
 */
#include "ServerViolationData.h"

#include "api/injunctions/InjunctionJson.h"
#include "common/constants/Titles.h"

#include <QJsonArray>
#include <QVariant>

namespace {

// Walks the known words and not the server's list, which fixes the order and drops repeated and
// unknown words: "text", "photo", "photo" gives "photo", "text".
QStringList knownFixMethods(const QJsonArray &array)
{
    QStringList given;
    for (const QJsonValue &method : array)
        given.append(method.toString());
    QStringList methods;
    for (const QString &method : ViolationTitles::fixMethods)
        if (given.contains(method))
            methods.append(method);
    return methods;
}

} // namespace

ServerViolationData ServerViolationData::fromJson(const QJsonObject &json)
{
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    ServerViolationData data;
    data.id = value("id").toVariant().toString();
    // Unlike id, this is taken from a JSON text only; a number leaves it empty.
    data.injunctionId = value("injunction_id").toString();
    // A missing or null key gives an empty array, so the list reader then gets no entries.
    data.previousInjunctions = ServerPreviousInjunctionData::listFromJson(value("previous_injunctions").toArray());
    // A missing status reaches the lookup as an empty text, which matches no known word.
    data.status = violationStatusFromString(value("status").toString());
    data.indexNumber = value("index_number").toInt();
    data.description = value("description").toString();
    data.requirement = value("requirement").toString();
    data.requirementLocation = value("requirement_location").toString();
    data.fixMethods = knownFixMethods(value("fix_methods").toArray());
    data.fixMethodDetails = value("fix_method_details").toString();
    data.plannedFixDate = injunctionDate(value("planned_fix_date"));
    data.documents = ServerViolationDocumentData::listFromJson(value("documents").toArray());
    return data;
}
