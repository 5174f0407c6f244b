#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>

// Dates of the injunction server: ISO 8601 texts; anything else is invalid.

/** A date, or the date part of a date and time. */
QDate injunctionDate(const QJsonValue &value);
QDateTime injunctionDateTime(const QJsonValue &value);
