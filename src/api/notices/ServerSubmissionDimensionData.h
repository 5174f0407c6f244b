#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

/** One named value shown under a submission. */
struct ServerSubmissionDimensionData
{
    QString name;
    QString value;

    ServerSubmissionDimensionData() = default;
    ServerSubmissionDimensionData(const QString &name, const QString &value) : name(name), value(value) {}

    static ServerSubmissionDimensionData fromJson(const QJsonObject &json);
    /** One pair per element, read from an empty object when the element is none. */
    static QList<ServerSubmissionDimensionData> listFromJson(const QJsonArray &array);

    bool operator==(const ServerSubmissionDimensionData &other) const
    {
        return name == other.name && value == other.value;
    }
    bool operator!=(const ServerSubmissionDimensionData &other) const { return !(*this == other); }
};
