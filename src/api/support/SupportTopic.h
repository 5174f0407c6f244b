#pragma once

#include <QJsonObject>
#include <QString>

/** One topic of a support project. */
struct SupportTopic
{
    int id = -1;
    int position = -1;
    QString name;

    SupportTopic() = default;
    SupportTopic(int id, int position, const QString &name) : id(id), position(position), name(name) {}

    /** A missing id or position reads 0, unlike the default's -1. */
    static SupportTopic fromJson(const QJsonObject &json);

    bool operator==(const SupportTopic &other) const
    {
        return id == other.id && position == other.position && name == other.name;
    }
    bool operator!=(const SupportTopic &other) const { return !(*this == other); }
};
