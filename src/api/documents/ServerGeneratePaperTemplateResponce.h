#pragma once

#include <QJsonObject>
#include <QString>

/** The reply to generating a document from a paper template. */
struct ServerGeneratePaperTemplateResponce
{
    QString documentUrl;

    static ServerGeneratePaperTemplateResponce fromJson(const QJsonObject &json);
};
