#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// Shared JSON helpers. Reading never fails: bad input gives an empty value and a warning.

QJsonObject jsonObjectFromString(const QString &text);
QJsonArray jsonArrayFromString(const QString &text);

/** Any JSON value as text; numbers exactly, objects and arrays as compact JSON, null as a null text. */
QString jsonValueToString(const QJsonValue &value);

/** A 64-bit integer the server may send as a number or as a text; 0 when neither. */
qint64 jsonInt64Value(const QJsonObject &object, const QString &key);

/** Nested coordinate arrays; an element that is not an array gives an empty list. */
QList<QList<double>> jsonArrayToDoubleLists(const QJsonArray &array);
