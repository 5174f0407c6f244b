/*
 * Checks answer values against a validation rule made of a type, a main operand and an optional
 * second operand. Each public check first rejects a missing or unreadable value, then accepts if
 * there is no rule, and then compares. Numbers and dates go through small compare functions that
 * reduce the comparison to an order of -1, 0 or 1, which holds() turns into a verdict. With two
 * operands, satisfying either one is enough. A rule type that a check does not handle counts as
 * passed.
 */
#include "engine/answers/AnswerValidators.h"

#include "common/utils/JsonUtils.h"
#include "common/utils/NumberUtils.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QObject>
#include <QRegExp>
#include <QVariant>

#include <limits>
#include <stdexcept>

namespace {

const char *const wrongArithmeticType = "Wrong arithmetic type!";
const QString shortDateFormat = QStringLiteral("dd.MM.yyyy");
const QString isoOperandDateFormat = QStringLiteral("yyyy-MM-dd");

bool setValidationMessage(QString &message, bool ok, const QString &text)
{
    // The text may be the message itself, as in the two-operand checks; a failure then keeps what
    // is already there.
    message = ok ? QString() : text;
    return ok;
}

// Built-in messages of the comparisons, in operator order (eq, ne, gt, gteq, lt, lteq).
QString numberMessage(int type)
{
    // The %1 is filled in by the compare functions; the range text has no placeholder because it
    // does not name its bounds.
    switch (type) {
    case ValidationType::Between:
        return QObject::tr("Число не входит в диапазон");
    case ValidationType::Eq:
        return QObject::tr("Число должно быть равно %1");
    case ValidationType::Ne:
        return QObject::tr("Число не должно быть равно %1");
    case ValidationType::Gt:
        return QObject::tr("Число должно быть больше %1");
    case ValidationType::Gteq:
        return QObject::tr("Число должно быть больше или равно %1");
    case ValidationType::Lt:
        return QObject::tr("Число должно быть меньше %1");
    case ValidationType::Lteq:
        return QObject::tr("Число должно быть меньше или равно %1");
    default:
        return QString();
    }
}

QString dateMessage(int type)
{
    switch (type) {
    case ValidationType::Between:
        return QObject::tr("Дата не входит в указанный диапазон");
    case ValidationType::Eq:
        return QObject::tr("Дата должна быть равна %1");
    case ValidationType::Ne:
        return QObject::tr("Дата не должна быть равна %1");
    case ValidationType::Gt:
        return QObject::tr("Дата должна быть не раньше %1");
    case ValidationType::Gteq:
        return QObject::tr("Дата должна быть не раньше или равна %1");
    case ValidationType::Lt:
        return QObject::tr("Дата должна быть не позднее %1");
    case ValidationType::Lteq:
        return QObject::tr("Дата должна быть не позднее или равна %1");
    default:
        return QString();
    }
}

bool isComparison(int type)
{
    // The range test relies on the codes from Eq to Lteq lying side by side with no other type
    // between them.
    return type == ValidationType::Between || (type >= ValidationType::Eq && type <= ValidationType::Lteq);
}

// The single-operand comparisons, given the answer's order against the operand (-1, 0, 1).
bool holds(int type, int order)
{
    switch (type) {
    case ValidationType::Eq:
        return order == 0;
    case ValidationType::Ne:
        return order != 0;
    case ValidationType::Gt:
        return order > 0;
    case ValidationType::Gteq:
        return order >= 0;
    case ValidationType::Lt:
        return order < 0;
    case ValidationType::Lteq:
        return order <= 0;
    // The compare functions return earlier for other types and handle Between themselves, so they
    // do not get here.
    default:
        return true;
    }
}

template<typename T>
int orderOf(const T &left, const T &right)
{
    // Needs only operator<, which lets the same code order integers, day numbers and date-times.
    return left < right ? -1 : (right < left ? 1 : 0);
}

bool compareDouble(const QString &operand, int type, QString &message, double x)
{
    if (!isComparison(type))
        return true;
    // Both ends are included: "[1,10]" accepts 1 and 10. A bound that is absent or not a number
    // reads as 0, so "[5]" becomes 5 to 0, which no value satisfies.
    if (type == ValidationType::Between) {
        const QJsonArray bounds = jsonArrayFromString(operand);
        const double lo = bounds.at(0).toDouble(0);
        const double hi = bounds.at(1).toDouble(0);
        return setValidationMessage(message, lo <= x && x <= hi, numberMessage(type));
    }
    const double u = textToDouble(operand);
    // NaN is neither equal nor less here, so it ranks as greater; orderOf would report it as equal
    // to everything.
    const int order = x == u ? 0 : (x < u ? -1 : 1);
    return setValidationMessage(message, holds(type, order), numberMessage(type).arg(exactNumberString(u)));
}

bool compareInt(int x, const QString &operand, int type, QString &message)
{
    if (!isComparison(type))
        return true;
    if (type == ValidationType::Between) {
        const QJsonArray bounds = jsonArrayFromString(operand);
        // toInt falls back to 0 for a bound that is not whole, so "[2.5,10]" is checked as 0 to 10
        // and accepts 1.
        const int lo = bounds.at(0).toInt(0);
        const int hi = bounds.at(1).toInt(0);
        return setValidationMessage(message, lo <= x && x <= hi, numberMessage(type));
    }
    const int u = textToInt(operand);
    return setValidationMessage(message, holds(type, orderOf(x, u)), numberMessage(type).arg(u));
}

// A date that did not parse sorts below every valid date and equals another such date.
qint64 dateOrderKey(const QDate &date)
{
    return date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::min();
}

// The format applies to the operands only; the message always shows dd.MM.yyyy. For the answer
// 05.03.2024 and the operand 2024-03-01 the day numbers differ by 4, the order is 1, and Gteq
// holds. An operand that does not parse sorts lowest, so a valid answer passes Gt, Gteq and Ne
// against it and fails Eq, Lt and Lteq.
bool compareDate(const QDate &date, const QString &operand, int type, QString &message, const QString &format)
{
    if (!isComparison(type))
        return true;
    if (type == ValidationType::Between) {
        const QJsonArray bounds = jsonArrayFromString(operand);
        const qint64 lo = dateOrderKey(QDate::fromString(bounds.at(0).toString(), format));
        const qint64 hi = dateOrderKey(QDate::fromString(bounds.at(1).toString(), format));
        const qint64 key = dateOrderKey(date);
        return setValidationMessage(message, lo <= key && key <= hi, dateMessage(type));
    }
    const QDate d = QDate::fromString(operand, format);
    return setValidationMessage(message, holds(type, orderOf(dateOrderKey(date), dateOrderKey(d))),
                                dateMessage(type).arg(d.toString(shortDateFormat)));
}

// Operands are read in the format the answer itself matched, so they have to be written in that
// same form to parse.
bool compareDateTime(const QDateTime &value, const QString &operand, int type, QString &message,
                     const QString &format)
{
    if (!isComparison(type))
        return true;
    if (type == ValidationType::Between) {
        const QJsonArray bounds = jsonArrayFromString(operand);
        const QDateTime lo = QDateTime::fromString(bounds.at(0).toString(), format);
        const QDateTime hi = QDateTime::fromString(bounds.at(1).toString(), format);
        // Written as two negated less-than tests, which keeps both ends of the range included.
        return setValidationMessage(message, !(value < lo) && !(hi < value), dateMessage(type));
    }
    const QDateTime d = QDateTime::fromString(operand, format);
    return setValidationMessage(message, holds(type, orderOf(value, d)), dateMessage(type).arg(d.toString(format)));
}

// The number rule on the main operand, then on the second one when there is one.
template<typename Compare>
bool validateAgainstOperands(const ValidationItem &rule, QString &message, Compare compare)
{
    bool ok = compare(jsonValueToString(rule.value));
    if (rule.componentValue.isNull())
        return ok;
    // The second comparison runs even after the first has held, and it overwrites the message. For
    // Eq with 5 and 7, the answer 5 passes first, then the 7 leaves an error text, which the last
    // line clears because the combined result is true. The answer 6 fails both, and the message
    // names 7.
    const bool second = compare(jsonValueToString(rule.componentValue));
    ok = ok || second;
    return setValidationMessage(message, ok, message);
}

template<typename Compare>
bool guardedValidation(const ValidationItem &rule, QString &message, Compare compare)
{
    // textToDouble and textToInt throw for an operand that cannot convert; such a rule is logged
    // and lets the answer pass, so a badly written rule does not block the user.
    try {
        return validateAgainstOperands(rule, message, compare);
    } catch (const std::invalid_argument &error) {
        qWarning() << error.what();
        return true;
    }
}

// Quotes around a pattern are dropped and doubled backslashes read as single ones.
QString cleanPattern(QString pattern)
{
    // This drops each quote, also one inside the pattern and not just the outer pair. For example,
    // "\\d{3}" with its quotes becomes \d{3}.
    pattern.remove(QLatin1Char('"'));
    pattern.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return pattern;
}

bool exactlyMatches(const QString &pattern, const QString &text)
{
    // exactMatch needs the whole text to match, so \d{3} accepts 123 but not 1234, even without
    // anchors. An invalid pattern matches nothing.
    QRegExp expression(cleanPattern(pattern), Qt::CaseSensitive, QRegExp::RegExp);
    return expression.exactMatch(text);
}

} // namespace

double textToDouble(const QString &text)
{
    const QVariant variant(text);
    // canConvert asks only whether the types can convert, not whether this text is a number; the
    // ok flag below catches an unreadable text.
    if (!variant.canConvert<double>())
        throw std::invalid_argument(wrongArithmeticType);
    bool ok = false;
    const double number = variant.toDouble(&ok);
    return ok ? number : 0;
}

int textToInt(const QString &text)
{
    const QVariant variant(text);
    if (!variant.canConvert<int>())
        throw std::invalid_argument(wrongArithmeticType);
    bool ok = false;
    // The number is read in 64 bits and then checked against the int range, so 3000000000 gives 0
    // instead of wrapping to another value.
    const qint64 number = wholeNumberFromString(text, &ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

bool validateDouble(const boost::optional<double> &value, const boost::optional<ValidationItem> &rule,
                    QString &message)
{
    message = QString();
    // A missing value fails whether or not there is a rule, so callers that allow an empty answer
    // must test for it beforehand.
    if (!value) {
        message = QObject::tr("Пустое значение");
        return false;
    }
    if (!rule)
        return true;
    const double x = *value;
    const int type = rule->type.value();
    // The lambda binds the answer and the rule type, leaving only the operand open, so the shared
    // code can run it once per operand. It writes to the caller's message by reference.
    return guardedValidation(*rule, message, [&](const QString &operand) {
        return compareDouble(operand, type, message, x);
    });
}

bool validateInt(const boost::optional<int> &value, const boost::optional<ValidationItem> &rule, QString &message)
{
    message = QString();
    if (!value) {
        message = QObject::tr("Пустое значение");
        return false;
    }
    if (!rule)
        return true;
    const int x = *value;
    const int type = rule->type.value();
    // Takes the same path as validateDouble, but operands are read as whole numbers.
    return guardedValidation(*rule, message, [&](const QString &operand) {
        return compareInt(x, operand, type, message);
    });
}

bool validateString(const QString &text, const ValidationItem *rule, QString &message)
{
    message = QString();
    if (text.isEmpty()) {
        message = QObject::tr("Пустая строка");
        return false;
    }
    if (!rule)
        return true;
    const QString s = rule->value.toString();
    const bool hasSecond = !rule->componentValue.isNull();
    const QString s2 = hasSecond ? rule->componentValue.toString() : QString();

    bool ok = true;
    QString text2;
    switch (rule->type.value()) {
    case ValidationType::Inclusion:
        // The operand has to contain the answer, not the other way round: the operand "red,green"
        // accepts "red", and also "ed", because this is a plain, case-sensitive substring search.
        ok = s.indexOf(text) != -1 || (hasSecond && s2.indexOf(text) != -1);
        // The two-argument arg fills both places in one pass, so a "%2" inside the first operand
        // stays as it is.
        text2 = hasSecond ? QObject::tr("Значение должно содержаться в значениях '%1' или '%2'").arg(s, s2)
                          : QObject::tr("Значение должно содержаться в значении '%1'").arg(s);
        break;
    case ValidationType::Exclusion:
        // With two operands this fails only when the answer occurs in both: against "abc" and
        // "bcd", "ab" passes and "bc" fails.
        ok = s.indexOf(text) == -1 || (hasSecond && s2.indexOf(text) == -1);
        text2 = hasSecond ? QObject::tr("Значение не должно содержаться в значениях '%1' и '%2'").arg(s, s2)
                          : QObject::tr("Значение не должно содержаться в значении '%1'").arg(s);
        break;
    case ValidationType::Regexp:
        ok = exactlyMatches(s, text) || (hasSecond && exactlyMatches(s2, text));
        text2 = QObject::tr("Не верный формат строки.");
        break;
    // Comparison types do not apply to text, so a non-empty answer passes them with an empty
    // message.
    default:
        return true;
    }
    return setValidationMessage(message, ok, text2);
}

bool validateDate(const QString &text, const boost::optional<ValidationItem> &rule, QString &message)
{
    message = QString();
    if (text.isEmpty()) {
        message = QObject::tr("Пустое значение");
        return false;
    }
    QDate date = QDate::fromString(text, shortDateFormat);
    // The second form is tried only when the first fails; 31.02.2024 parses in neither and is
    // reported as not being a date.
    if (date.isNull())
        date = QDate::fromString(text, Qt::ISODate);
    if (date.isNull()) {
        message = QObject::tr("Значение должно быть датой");
        return false;
    }
    if (!rule)
        return true;
    // The answer is compared as read above, whichever of the two forms it was written in.
    const int type = rule->type.value();
    // The main operand is read as yyyy-MM-dd, while the second one below is read as dd.MM.yyyy.
    bool ok = compareDate(date, jsonValueToString(rule->value), type, message, isoOperandDateFormat);
    if (rule->componentValue.isNull())
        return ok;
    const bool second = compareDate(date, jsonValueToString(rule->componentValue), type, message, shortDateFormat);
    ok = ok || second;
    return setValidationMessage(message, ok, message);
}

bool validateDateTime(const QString &text, const boost::optional<ValidationItem> &rule, QString &message)
{
    message = QString();
    if (text.isEmpty()) {
        message = QObject::tr("Пустое значение");
        return false;
    }
    // The first format that parses wins and is reused for the operands. The UTC form must stay
    // last, because the loop recognises it by its index.
    static const QStringList formats = {
        QStringLiteral("yyyy-MM-dd H:mm"), QStringLiteral("yyyy-MM-dd H:mm:ss"),
        QStringLiteral("dd.MM.yyyy H:mm:ss"), QStringLiteral("dd.MM.yyyy H:mm"),
        QStringLiteral("yyyy-MM-dd'T'H:mm:ss'Z'"),
    };
    QDateTime value;
    QString format;
    for (int index = 0; index < formats.size(); ++index) {
        format = formats.at(index);
        value = QDateTime::fromString(text, format);
        if (value.isValid()) {
            // The quoted Z is plain text to the parser, so the clock time is first read as local.
            // setTimeSpec relabels it as UTC without moving the clock, and toTimeSpec then
            // converts it: at UTC+3, 2024-05-01T09:00:00Z becomes 12:00 local time.
            if (index == formats.size() - 1) {
                value.setTimeSpec(Qt::UTC);
                value = value.toTimeSpec(Qt::LocalTime);
            }
            break;
        }
    }
    if (!value.isValid()) {
        message = QObject::tr("Значение должно быть датой");
        return false;
    }
    if (!rule)
        return true;

    QString operand = jsonValueToString(rule->value);
    // Only an object operand can name the current time; plain dates are not parsed as JSON.
    if (operand.trimmed().startsWith(QLatin1Char('{'))) {
        const QJsonObject object = jsonObjectFromString(operand);
        // The current time is written in the answer's format because compareDateTime parses it
        // back with that format. This also cuts it to the same precision: under a format without
        // seconds, an answer in the current minute equals now.
        if (!object.isEmpty() && jsonValueToString(object.value(QLatin1String("type"))) == QLatin1String("current_timestamp"))
            operand = QDateTime::currentDateTime().toString(format);
    }
    const int type = rule->type.value();
    bool ok = compareDateTime(value, operand, type, message, format);
    if (rule->componentValue.isNull())
        return ok;
    const bool second = compareDateTime(value, jsonValueToString(rule->componentValue), type, message, format);
    ok = ok || second;
    return setValidationMessage(message, ok, message);
}

bool validateAudioDuration(qint64 shortest, qint64 longest, const ValidationItem *rule, QString &message)
{
    message = QString();
    if (!rule || rule->type.value() != ValidationType::Between)
        return true;
    // The bounds come as the text of an array inside a JSON string, such as "[10,120]".
    const QJsonArray bounds = jsonArrayFromString(rule->value.toString());
    // Without both bounds there is no range to check, so any duration passes.
    if (bounds.size() < 2)
        return true;
    const qint64 lo = bounds.at(0).toInt(0);
    // The shortest duration is held against the lower bound and the longest against the upper, so
    // two numbers cover a whole set of recordings. With "[10,120]", durations from 15 to 130 pass
    // the first test and fail the second, and the message names 120. Durations of exactly 10 or
    // 120 are accepted.
    if (shortest < lo) {
        message = QObject::tr("Длительность аудио файла должна быть не меньше %1 секунд").arg(lo);
        return false;
    }
    const qint64 hi = bounds.at(1).toInt(0);
    if (hi < longest) {
        message = QObject::tr("Длительность аудио файла должна быть не больше %1 секунд").arg(hi);
        return false;
    }
    return true;
}
