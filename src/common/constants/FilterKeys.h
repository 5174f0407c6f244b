#pragma once

#include <QSet>
#include <QString>

// Keys of the filters reply and the fixed words of the stage, dimension and notification filters.

namespace FilterKeys {
inline const QString filters = QStringLiteral("filters");
inline const QString id = QStringLiteral("id");
inline const QString name = QStringLiteral("name");
inline const QString issueTypeId = QStringLiteral("issue_type_id");
inline const QString visible = QStringLiteral("visible");
inline const QString type = QStringLiteral("type");
inline const QString filterAttribute = QStringLiteral("filter_attribute");
inline const QString position = QStringLiteral("position");
inline const QString value = QStringLiteral("value");
inline const QString distance = QStringLiteral("distance");
inline const QString lat = QStringLiteral("lat");
inline const QString lon = QStringLiteral("lon");
inline const QString globalFilters = QStringLiteral("global_filters");
inline const QString items = QStringLiteral("items");
inline const QString issueTypeFilters = QStringLiteral("issue_type_filters");
inline const QString excludeValues = QStringLiteral("exclude_values");
/** Names (compared in lower case) of the list filters kept in the local filter cache. */
inline const QString importanceName = QStringLiteral("важность");
inline const QString filterName = QStringLiteral("фильтр");
} // namespace FilterKeys

namespace StageFilterWords {
inline const QString stageAttribute = QStringLiteral("stage_type");
inline const QString surveyStage = QStringLiteral("Опросы");
inline const QString taskStage = QStringLiteral("Задания");
} // namespace StageFilterWords

// The one condition with which the dimensions request asks for an entry by its id.
namespace DimensionLookup {
inline const QString equalsOperator = QStringLiteral("eq");
inline const QString idField = QStringLiteral("_id");
} // namespace DimensionLookup

namespace NotificationSearch {
/** Dimensions whose value may match the search text when title and body do not. */
inline const QSet<QString> dimensions = {
    QStringLiteral("Наименование контролируемого лица"),
    QStringLiteral("Контрольный/Разрешительный орган"),
};
} // namespace NotificationSearch
