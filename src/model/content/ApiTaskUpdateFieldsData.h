#pragma once

#include <QJsonObject>
#include <QString>

/**
 * The reservation values of an execution as the server sends them: under "updated_fields" of an
 * execution reply, and as the reply to giving an assigned task back. The times stay texts.
 */
class ApiTaskUpdateFieldsData
{
public:
    ApiTaskUpdateFieldsData() = default;
    ApiTaskUpdateFieldsData(int actorId, const QString &startTime, const QString &reserveTime);

    static ApiTaskUpdateFieldsData fromJson(const QJsonObject &json);

    int actorId() const { return m_actorId; }
    QString startTime() const { return m_startTime; }
    QString reserveTime() const { return m_reserveTime; }

    bool operator==(const ApiTaskUpdateFieldsData &other) const;
    bool operator!=(const ApiTaskUpdateFieldsData &other) const { return !(*this == other); }

private:
    int m_actorId = 0;
    QString m_startTime;
    QString m_reserveTime;
};
