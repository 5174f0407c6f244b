/*
 * Fills one injunction of the list from JSON, key by key. Missing or wrongly typed values fall
 * back to empty texts, 0, false or invalid dates, so a bad reply is not reported and the caller
 * has to judge the fields itself.
 */
#include "ServerInjunctionData.h"

#include "api/injunctions/InjunctionJson.h"

#include <QVariant>

ServerInjunctionData ServerInjunctionData::fromJson(const QJsonObject &json)
{
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    ServerInjunctionData data;
    // Going through QVariant accepts a numeric id: 15 and "15" both become "15", where toString on
    // the JSON value would give an empty text for the number.
    data.id = value("id").toVariant().toString();
    data.status = value("status").toString();
    data.issueDate = injunctionDate(value("issue_date"));
    data.plannedFixDate = injunctionDate(value("planned_fix_date"));
    // The key is tested first because a missing key and a null would both parse to an invalid date
    // and could not be told apart.
    if (json.contains(QLatin1String("actual_fix_date")))
        data.actualFixDate = injunctionDate(value("actual_fix_date"));
    data.federalSubjectName = value("federal_subject_name").toString();
    data.knoName = value("kno_name").toString();
    data.erknmKnmId = value("erknm_knm_id").toString();
    data.typeOfControl = value("type_of_control").toString();
    data.typeOfEvent = value("type_of_event").toString();
    data.inn = value("inn").toString();
    data.ogrn = value("ogrn").toString();
    data.address = value("address").toString();
    data.isViewed = value("is_viewed").toBool();
    // Counts have to arrive as JSON numbers; a text such as "3" gives 0.
    data.totalViolationsCount = value("total_violations_count").toInt();
    data.notFixedViolationsCount = value("not_fixed_violations_count").toInt();
    data.haveAwaitingEvaluationViolation = value("have_awaiting_evaluation_violation").toBool();
    data.haveFixedViolation = value("have_fixed_violation").toBool();
    data.haveNotFixedViolation = value("have_not_fixed_violation").toBool();
    data.haveSuccessfullyAppealedViolation = value("have_successfully_appealed_violation").toBool();
    return data;
}
