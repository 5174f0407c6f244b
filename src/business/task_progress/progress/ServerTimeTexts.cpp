#include "business/task_progress/progress/ServerTimeTexts.h"

#include "common/utils/FormatUtils.h"

#include <QDateTime>
#include <QTime>

namespace {

// A time has no date: the zone's offset of today is the one both ways use.
int currentOffset()
{
    return QDateTime::currentDateTime().offsetFromUtc();
}

} // namespace

QString ServerTimeTexts::dateTimeToLocal(const QString &text)
{
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
    if (!dateTime.isValid()) {
        const QDateTime parsed = parseDateTime(text);
        if (!parsed.isValid())
            return QString();
        dateTime = QDateTime(parsed.date(), parsed.time(), Qt::UTC);
    } else if (dateTime.timeSpec() == Qt::LocalTime) {
        dateTime.setTimeSpec(Qt::UTC);
    }
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
}

QString ServerTimeTexts::timeToLocal(const QString &text)
{
    const QTime time = parseTime(text);
    return time.isValid() ? time.addSecs(currentOffset()).toString(Qt::TextDate) : QString();
}

QString ServerTimeTexts::dateTimeToServer(const QString &text)
{
    // The stored forms read as parseDateTime reads them: the pickers' and the server's local texts as local
    // time, an ISO text as UTC unless it names its offset.
    const QDateTime dateTime = parseDateTime(text);
    return dateTime.isValid() ? dateTime.toUTC().toString(Qt::ISODate) : text;
}

QString ServerTimeTexts::timeToServer(const QString &text)
{
    const QTime time = parseTime(text);
    return time.isValid() ? time.addSecs(-currentOffset()).toString(Qt::TextDate) : text;
}
