#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

/** A paper template rendered into a file, or an activity's print form. */
struct ServerRenderPaperTemplateResponce
{
    int id = 0;
    QString name;
    QString url;
    qint64 size = 0; // bytes
    /** Preview image names; never empty, one empty name when there are none. */
    QStringList images{QString()};

    ServerRenderPaperTemplateResponce() = default;
    ServerRenderPaperTemplateResponce(int id, const QString &name, const QString &url, qint64 size,
                                      const QStringList &images)
        : id(id), name(name), url(url), size(size), images(images)
    {
    }

    static ServerRenderPaperTemplateResponce fromJson(const QJsonObject &json);

    bool isValid() const { return !url.isEmpty(); }
};
