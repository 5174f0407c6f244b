#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Small list conversions shared by readers, writers and view models.

QString joinInts(const QList<int> &numbers, const QString &separator);
QString joinByComma(const QStringList &strings);
/** The parts between commas; empty parts are dropped. */
QStringList splitByComma(const QString &text);
/** Every wanted string occurs in the list (an empty wanted list gives true). */
bool containsAll(const QStringList &list, const QStringList &wanted);
QStringList variantListToStringList(const QVariantList &variants);
/** Each variant as an integer, 0 when it is not one. */
QList<int> variantListToIntList(const QVariantList &variants);
/** Each text as a decimal integer, 0 when it is not one. */
QList<int> stringListToIntList(const QStringList &strings);
/** Replaces the variant by an integer variant when it reads as one; otherwise leaves it. */
void convertVariantToInt(QVariant &variant);
bool isIndexValid(int index, int count);
