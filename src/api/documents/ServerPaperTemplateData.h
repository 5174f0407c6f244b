#pragma once

#include "model/tasks/documents/PaperTemplateItem.h"

#include <QJsonObject>
#include <QString>

/** One paper template of an execution's template list. */
struct ServerPaperTemplateData
{
    int id = 0;
    QString name;

    ServerPaperTemplateData() = default;
    ServerPaperTemplateData(int id, const QString &name) : id(id), name(name) {}

    static ServerPaperTemplateData fromJson(const QJsonObject &json);
};

/** The list entry of a template: its name is the item's only text; unsized and unselected. */
PaperTemplateItem toPaperTemplateItem(const ServerPaperTemplateData &data);
