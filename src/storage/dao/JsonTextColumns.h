#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

// JSON values kept in text columns. Written indented, read in any layout; never fail.

QString jsonArrayToText(const QJsonArray &array);
QString jsonObjectToText(const QJsonObject &object);

/** A JSON object with one string member per entry, named by the decimal key. */
QString intStringMapToText(const QMap<int, QString> &map);

/** Empty for a text that is not a JSON array. */
QJsonArray textToJsonArray(const QString &text);

/** Member names read as integers (0 when not one); a later member in key order wins a clash. */
QMap<int, QString> textToIntStringMap(const QString &text);

QJsonArray intVectorToJsonArray(const QVector<int> &values);
QJsonArray doubleVectorToJsonArray(const QVector<double> &values);
