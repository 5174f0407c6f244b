#pragma once

#include "model/content/SelectedComponentData.h"
#include "model/kinds/ComponentPermission.h"
#include "model/kinds/ServerComponentType.h"
#include "model/reply/progress/ServerGeoValueData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

/** One component of a selected question with its answer, in the progress form of an execution. */
struct ServerSelectedComponentData
{
    int id = 0;
    QJsonValue rawAnswer;
    ServerComponentType type;
    ComponentPermission permission;
    QString answerStatus; // null when never set
    ServerGeoValueData geoValue;
    QVector<int> galleryAnswer;
    int selectedChainId = 0;
    int executionId = 0;
    int selectedQuestionId = 0;
    int selectedPosition = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    bool required = false;
    QString normalizedValue; // null when never set
    QString uuid;            // null when never set
    QVariant answer;
    QJsonArray errors;

    ServerSelectedComponentData() = default;
    /** The outgoing form that the answered-chain builder makes; the kind comes as its server word. */
    ServerSelectedComponentData(int id, const QString &typeWord, const ComponentPermission &permission,
                                const QString &answerStatus, qint64 startTime, qint64 endTime, bool required,
                                const QString &normalizedValue, const QString &uuid, const QVariant &answer,
                                const QJsonArray &errors);

    static ServerSelectedComponentData fromJson(const QJsonObject &json);

    bool operator==(const ServerSelectedComponentData &other) const;
    bool operator!=(const ServerSelectedComponentData &other) const { return !(*this == other); }
};

/** Reads every element, a non-object one as `{}`; "guid" components are kept here. */
QVector<ServerSelectedComponentData> selectedComponentsFromJson(const QJsonArray &array);

/**
 * The progress form of the data channel. Only what an outgoing record holds is written: the position
 * ids, "geo_data" and "galleryAnswer" stay out, and "isValid" tells whether the kind is known.
 */
QVariantMap selectedComponentToVariantMap(const ServerSelectedComponentData &component);

/**
 * The answer as stored text: numbers exactly, texts as they are, arrays and objects as compact JSON;
 * a null text for null, booleans, and empty arrays and objects.
 */
QString answerText(const ServerSelectedComponentData &component);

/** The stored row: the database kind, the answer as text, no server execution id. */
SelectedComponentData toSelectedComponentData(const ServerSelectedComponentData &component);
