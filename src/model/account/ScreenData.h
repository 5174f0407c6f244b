#pragma once

#include <QString>

class QDebug;

/** One screen the signed-in user may open, as the sign-in reply lists it. */
struct ScreenData
{
    int id = 0;
    QString name;
    QString description;
    QString title;
    QString platform;

    ScreenData() = default;
    ScreenData(int id, const QString &name, const QString &description, const QString &title,
               const QString &platform);

    bool operator==(const ScreenData &other) const;
    bool operator!=(const ScreenData &other) const { return !(*this == other); }
};

QDebug operator<<(QDebug debug, const ScreenData &screen);
