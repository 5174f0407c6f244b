/*
 * Turns a JSON value or a plain number into a chosen id, a clearing or a refusal with its reason.
 * read sorts out the JSON shape and the number's form, then hands over to of, which checks the
 * number against the offered values.
 */
#include "engine/answers/choice/SingleChoiceValue.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

SingleChoiceValue SingleChoiceValue::read(const QJsonValue &value, const QVector<qint64> &offered)
{
    if (value.isNull())
        return SingleChoiceValue(Cleared, 0, QString());
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        if (list.isEmpty())
            return SingleChoiceValue(Cleared, 0, QString());
        if (list.size() > 1)
            return refused(QStringLiteral("more than one value for a single choice"));
        // Testing the element before recursing keeps the nesting to one level: [5] is read as 5,
        // while [[5]] and [null] are refused.
        if (!list.first().isDouble())
            return refused(QStringLiteral("a value that is not a number"));
        return read(list.first(), offered);
    }
    // Undefined is not null, so a missing value is refused and does not clear the stored answer.
    if (!value.isDouble())
        return refused(value.isUndefined() ? QStringLiteral("no value") : QStringLiteral("a value that is not a number"));
    const double number = value.toDouble();
    // Ids are whole numbers of the int range: 1e12 or 2.5 names none of them, whatever int it would wrap to.
    if (!std::isfinite(number) || std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return refused(QStringLiteral("a value outside the ids' range"));
    // The cast is exact, because fractions and numbers outside the int range have already been
    // turned away.
    return of(static_cast<qint64>(number), offered);
}

SingleChoiceValue SingleChoiceValue::of(qint64 value, const QVector<qint64> &offered)
{
    // Direct callers have not passed read's range check, and the narrowing to int below relies on
    // it: 2147483648 is refused even when offered.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return refused(QStringLiteral("a value outside the ids' range"));
    if (!offered.contains(value))
        return refused(QStringLiteral("a value the component does not offer"));
    return SingleChoiceValue(Chosen, static_cast<int>(value), QString());
}

SingleChoiceValue SingleChoiceValue::refused(const QString &reason)
{
    return SingleChoiceValue(Refused, 0, reason);
}
