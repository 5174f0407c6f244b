/*
 * Parses one history entry and formats its time for display at once, so the raw seconds are not
 * kept.
 */
#include "IssueChange.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

QString issueDateText(const QJsonValue &seconds)
{
    qint64 whole = 0;
    const double number = seconds.toDouble(0.0);
    if (std::isfinite(number) && number >= 0.0 && number < 4294967296.0)
        whole = static_cast<qint64>(number);
    return QLocale::system().toString(QDateTime::fromSecsSinceEpoch(whole, Qt::UTC).toLocalTime(),
                                      QLocale::ShortFormat);
}

IssueChange IssueChange::fromJson(const QJsonObject &json)
{
    return IssueChange(json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("state_color")).toString(),
                       issueDateText(json.value(QLatin1String("created_at"))),
                       json.value(QLatin1String("comment")).toString(), json.value(QLatin1String("title")).toString());
}
