#pragma once

#include <QString>
#include <QStringList>

// Table names and the statements that store answered components.

namespace DatabaseNames {

inline const QString notificationTable = QStringLiteral("notificationdbitem");
inline const QString pushNotificationTable = QStringLiteral("pushnotificationdbitem");
inline const QString answeredTrackPointTable = QStringLiteral("answeredtrackpointdata");

/** The columns of answeredcomponentdata in table order; the first five are the answer key. */
inline const QStringList answeredComponentColumns = {
    QStringLiteral("id"), QStringLiteral("chainId"), QStringLiteral("answeredPosition"),
    QStringLiteral("questionId"), QStringLiteral("executionId"), QStringLiteral("header"),
    QStringLiteral("isRequired"), QStringLiteral("componentType"), QStringLiteral("startTime"),
    QStringLiteral("endTime"), QStringLiteral("numericAnswer"), QStringLiteral("stringAnswer"),
    QStringLiteral("listAnswer"), QStringLiteral("enabledElements"), QStringLiteral("isChainCheckedAnswer"),
    QStringLiteral("isManual"), QStringLiteral("latitude"), QStringLiteral("longitude"),
    QStringLiteral("radius"), QStringLiteral("isPreAnswered"), QStringLiteral("position"),
    QStringLiteral("isVisible"), QStringLiteral("isNeedGeo"), QStringLiteral("answerStatus"),
    QStringLiteral("geoValue"), QStringLiteral("timeline"), QStringLiteral("accuracy"),
    QStringLiteral("speed"), QStringLiteral("status"), QStringLiteral("minDurationMSec"),
    QStringLiteral("maxDurationMSec"), QStringLiteral("subChainsColors"), QStringLiteral("subChainsImages"),
    QStringLiteral("subChainsImagesCodes"), QStringLiteral("suspect"), QStringLiteral("code"),
    QStringLiteral("sExecutionId"), QStringLiteral("uuid"),
};

/**
 * " INTO answeredcomponentdata (...) VALUES (:id, ...)": the caller puts the verb in front
 * ("INSERT OR REPLACE" or "INSERT OR IGNORE"). Every value is a named bind.
 */
inline const QString answeredComponentBody = [] {
    QStringList columns;
    QStringList binds;
    for (const QString &column : answeredComponentColumns) {
        columns.append(QLatin1Char('`') + column + QLatin1Char('`'));
        binds.append(QLatin1Char(':') + column);
    }
    return QStringLiteral(" INTO answeredcomponentdata (") + columns.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + binds.join(QStringLiteral(", ")) + QLatin1Char(')');
}();

/**
 * The body followed by an upsert on the answer key that overwrites a stored row only when the new
 * row carries an answer: a number, a text, a non-empty list (its indented JSON is longer than
 * "[\n]\n") or both coordinates.
 */
inline const QString answeredComponentUpsert = [] {
    QStringList assignments;
    for (const QString &column : answeredComponentColumns.mid(5))
        assignments.append(column + QStringLiteral("=excluded.") + column);
    return answeredComponentBody
           + QStringLiteral(" ON CONFLICT(id, chainId, questionId, executionId, answeredPosition) DO UPDATE SET ")
           + assignments.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE excluded.numericAnswer IS NOT NULL OR excluded.stringAnswer IS NOT NULL"
                            " OR length(excluded.listAnswer) > 4 OR"
                            " (excluded.latitude IS NOT NULL AND excluded.longitude IS NOT NULL);");
}();

} // namespace DatabaseNames
