#pragma once

#include "api/support/SupportTopic.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** A support project with the topics a report may be filed under. */
struct SupportProject
{
    int id = -1;
    int position = -1;
    QString name;
    QList<SupportTopic> topics;

    SupportProject() = default;
    SupportProject(int id, int position, const QString &name, const QList<SupportTopic> &topics)
        : id(id), position(position), name(name), topics(topics)
    {
    }

    /** A missing id or position reads 0, unlike the default's -1. */
    static SupportProject fromJson(const QJsonObject &json);

    bool operator==(const SupportProject &other) const
    {
        return id == other.id && position == other.position && name == other.name && topics == other.topics;
    }
    bool operator!=(const SupportProject &other) const { return !(*this == other); }
};
