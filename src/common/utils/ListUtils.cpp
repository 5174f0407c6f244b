/*
 * Joins, splits and converts lists of texts, integers and variants. The list conversions keep
 * length and order and store 0 for an element that does not read as an integer, so a caller cannot
 * tell such an element from a real zero.
 */
#include "ListUtils.h"

QString joinInts(const QList<int> &numbers, const QString &separator)
{
    QStringList texts;
    texts.reserve(numbers.size());
    for (int number : numbers)
        texts.append(QString::number(number));
    return texts.join(separator);
}

QString joinByComma(const QStringList &strings)
{
    return strings.join(QLatin1Char(','));
}

QStringList splitByComma(const QString &text)
{
    // "a,,b," gives just "a" and "b", so a list holding empty strings does not survive joinByComma
    // followed by this split.
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool containsAll(const QStringList &list, const QStringList &wanted)
{
    for (const QString &string : wanted) {
        // Duplicates are not counted: one "a" in the list satisfies two wanted ones.
        if (!list.contains(string))
            return false;
    }
    return true;
}

QStringList variantListToStringList(const QVariantList &variants)
{
    QStringList result;
    result.reserve(variants.size());
    for (const QVariant &variant : variants)
        result.append(variant.toString());
    return result;
}

QList<int> variantListToIntList(const QVariantList &variants)
{
    QList<int> result;
    result.reserve(variants.size());
    for (const QVariant &variant : variants)
        result.append(variant.toInt());
    return result;
}

QList<int> stringListToIntList(const QStringList &strings)
{
    QList<int> result;
    result.reserve(strings.size());
    for (const QString &string : strings)
        result.append(string.toInt());
    return result;
}

void convertVariantToInt(QVariant &variant)
{
    bool ok = false;
    const int number = variant.toInt(&ok);
    if (ok)
        variant = QVariant(number);
}

bool isIndexValid(int index, int count)
{
    return index >= 0 && index < count;
}
