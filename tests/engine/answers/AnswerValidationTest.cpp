/*
 * Checks the verdict and the message that validate() gives for number, text, date, date-time,
 * audio and address answers, and how operand texts turn into numbers. Small builders make a rule
 * and wrap each concrete answer as a QSharedPointer<Answer>, so that one table can hold all the
 * kinds. Qt Test runs the checking slot once for each row of the matching _data slot, and the
 * values are fetched by column name. The comparison with the current time has a slot of its own,
 * because its expected message changes with the clock.
 */
#include "TestRegistry.h"

#include "MessageCatcher.h"
#include "engine/answers/AddressAnswer.h"
#include "engine/answers/AnswerValidators.h"
#include "engine/answers/attachments/AudioAnswer.h"
#include "engine/answers/text/CalendarAnswer.h"
#include "engine/answers/text/DateAnswer.h"
#include "engine/answers/text/FloatAnswer.h"
#include "engine/answers/text/IntAnswer.h"
#include "engine/answers/text/StringAnswer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSharedPointer>
#include <QTest>

#include <stdexcept>

// Qt Test keeps table cells by metatype, so the column and the QFETCH of this pointer type need
// the declaration.
Q_DECLARE_METATYPE(QSharedPointer<Answer>)

namespace {

// The error text comes last here but before the component value in ValidationItem, so the two are
// swapped on the way through. The type is a plain int so that a row can also pass a number such as
// 0. A null componentValue means the rule has no second operand.
ValidationItem rule(int type, const QJsonValue &value, const QJsonValue &componentValue = QJsonValue(),
                    const QString &errorText = QString())
{
    return ValidationItem(ValidationType(type), value, errorText, componentValue);
}

// The added brackets make a valid document of any JSON value: "[1, 5]" is parsed as [[1, 5]] and
// its first element is the array wanted. Text that does not parse gives an undefined value, not an
// error.
QJsonValue json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// boost::none as the value is an answer left empty; as the validation it is an answer without a
// rule. The two cases are told apart in the table.
QSharedPointer<Answer> floatAnswer(boost::optional<double> value, boost::optional<ValidationItem> validation)
{
    return QSharedPointer<FloatAnswer>::create(value, validation);
}

QSharedPointer<Answer> intAnswer(boost::optional<int> value, boost::optional<ValidationItem> validation)
{
    return QSharedPointer<IntAnswer>::create(value, validation);
}

QSharedPointer<Answer> textAnswer(const QString &text, const ValidationItem &validation)
{
    return QSharedPointer<StringAnswer>::create(text, validation);
}

// Takes the date as text, so whether that text can be read is part of what the rows check.
QSharedPointer<Answer> dateAnswer(const QString &text, boost::optional<ValidationItem> validation)
{
    return QSharedPointer<DateAnswer>::create(text, validation);
}

QSharedPointer<Answer> dateTimeAnswer(const QString &text, boost::optional<ValidationItem> validation)
{
    return QSharedPointer<CalendarAnswer>::create(text, validation);
}

// The rows need two durations because the lower bound is held against the shortest and the upper
// bound against the longest.
QSharedPointer<Answer> audioAnswer(qint64 shortest, qint64 longest, const ValidationItem &validation)
{
    return QSharedPointer<AudioAnswer>::create(QList<int>{1}, boost::none, validation, shortest, longest);
}

QSharedPointer<Answer> addressAnswer(const QString &fullAddress, const ValidationItem &validation)
{
    ServerAddressResponse address;
    address.fullAddress = fullAddress;
    return QSharedPointer<AddressAnswer>::create(address, validation);
}

} // namespace

/** What each answer kind with a rule decides, and the message it gives (source texts, no translator). */
class AnswerValidationTest : public QObject
{
    Q_OBJECT

private slots:
    void validates_data()
    {
        // Every row must stream its values in this order and with exactly these types; Qt Test
        // stops on a mismatch at run time, not at compile time.
        QTest::addColumn<QSharedPointer<Answer>>("answer");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");

        // The same bounds come once as a JSON array and once as text holding an array, and number
        // answers must read both alike. Both ends belong to the range: 1.0 and 5.0 pass, 5.0001
        // does not.
        const ValidationItem between = rule(ValidationType::Between, json("[1, 5]"));
        const ValidationItem betweenText = rule(ValidationType::Between, QStringLiteral("[1,5]"));
        QTest::newRow("float at the lower bound") << floatAnswer(1.0, between) << true << QString();
        QTest::newRow("float at the upper bound") << floatAnswer(5.0, between) << true << QString();
        QTest::newRow("float beyond the bounds")
            << floatAnswer(5.0001, between) << false << QStringLiteral("Число не входит в диапазон");
        QTest::newRow("bounds as text, inside") << floatAnswer(5.0, betweenText) << true << QString();
        QTest::newRow("bounds as text, beyond")
            << floatAnswer(5.0001, betweenText) << false << QStringLiteral("Число не входит в диапазон");
        QTest::newRow("int between, beyond")
            << intAnswer(6, between) << false << QStringLiteral("Число не входит в диапазон");

        // A million is the smallest whole number that formatting with six significant digits would
        // show as 1e+06, so the message proves that the operand is written out in full.
        const ValidationItem million = rule(ValidationType::Eq, 1000000);
        QTest::newRow("six digits equal") << intAnswer(1000000, million) << true << QString();
        QTest::newRow("six digits differ")
            << intAnswer(999999, million) << false << QStringLiteral("Число должно быть равно 1000000");
        // The operand must be read as 1000000. Were it taken as 0, then 999999 would be greater
        // and the row would pass as valid.
        QTest::newRow("int operand written with an exponent")
            << intAnswer(999999, rule(ValidationType::Gt, QStringLiteral("1e+06"))) << false
            << QStringLiteral("Число должно быть больше 1000000");
        QTest::newRow("int operand written with a fraction of zero")
            << intAnswer(6, rule(ValidationType::Lteq, QStringLiteral("5.0"))) << false
            << QStringLiteral("Число должно быть меньше или равно 5");
        // A text that is not a whole number is read as 0 by an int answer, neither cut to 2 nor
        // rounded to 3, so the answer 0 equals it.
        QTest::newRow("int operand with a true fraction reads 0")
            << intAnswer(0, rule(ValidationType::Eq, QStringLiteral("2.5"))) << true << QString();
        QTest::newRow("int greater, at the operand")
            << intAnswer(10, rule(ValidationType::Gt, 10)) << false << QStringLiteral("Число должно быть больше 10");
        QTest::newRow("int greater, above") << intAnswer(11, rule(ValidationType::Gt, 10)) << true << QString();
        // Six significant digits would turn 1234567 into 1.23457e+06; the message has to keep all
        // seven.
        QTest::newRow("float less, seven digits")
            << floatAnswer(1234568, rule(ValidationType::Lt, 1234567)) << false
            << QStringLiteral("Число должно быть меньше 1234567");
        QTest::newRow("float operand shown exactly")
            << floatAnswer(0.1, rule(ValidationType::Gteq, 0.123456789)) << false
            << QStringLiteral("Число должно быть больше или равно 0.123456789");
        QTest::newRow("float not equal") << floatAnswer(2, rule(ValidationType::Ne, 2)) << false
                                         << QStringLiteral("Число не должно быть равно 2");
        // Emptiness is decided before the rule: a missing value fails with no rule at all, and in
        // the int row below it gives the empty-value message, not the one about 1000000.
        QTest::newRow("float without a value, no rule")
            << floatAnswer(boost::none, boost::none) << false << QStringLiteral("Пустое значение");
        QTest::newRow("int without a value") << intAnswer(boost::none, million) << false
                                             << QStringLiteral("Пустое значение");
        QTest::newRow("no rule") << intAnswer(-3, boost::none) << true << QString();
        QTest::newRow("rule NONE") << intAnswer(-3, rule(ValidationType::NoneRule, 5)) << true << QString();
        QTest::newRow("unknown rule") << floatAnswer(-3, rule(0, 5)) << true << QString();

        // With a second operand the rule holds for either; a failure shows the second one's message.
        const ValidationItem either = rule(ValidationType::Gt, 0, 5);
        // 3 is greater than 0 but not greater than 5, so the first operand alone carries the row.
        // In the next row -1 fails both and the message names 5.
        QTest::newRow("either operand, first holds") << floatAnswer(3, either) << true << QString();
        QTest::newRow("either operand, both fail")
            << floatAnswer(-1, either) << false << QStringLiteral("Число должно быть больше 5");
        QTest::newRow("second operand an array reads 0")
            << floatAnswer(1, rule(ValidationType::Gt, 0, json("[5]"))) << true << QString();

        QTest::newRow("own error text on a failure")
            << intAnswer(1, rule(ValidationType::Gt, 10, QJsonValue(), QStringLiteral("Мало"))) << false
            << QStringLiteral("Мало");
        // The rule's own text is returned with a passing result too, so a caller has to look at
        // isValid and cannot take a non-empty message for a failure.
        QTest::newRow("own error text even when valid")
            << intAnswer(11, rule(ValidationType::Gt, 10, QJsonValue(), QStringLiteral("Мало"))) << true
            << QStringLiteral("Мало");

        // Inclusion looks for the answer as a piece of the operand text and does not split it at
        // commas, which is why "een,bl" passes as well as "green".
        const ValidationItem colours = rule(ValidationType::Inclusion, QStringLiteral("red,green,blue"));
        QTest::newRow("text inside the operand") << textAnswer(QStringLiteral("green"), colours) << true << QString();
        QTest::newRow("text spanning a comma") << textAnswer(QStringLiteral("een,bl"), colours) << true << QString();
        QTest::newRow("text is compared trimmed") << textAnswer(QStringLiteral("  red "), colours) << true << QString();
        QTest::newRow("text inclusion is case-sensitive")
            << textAnswer(QStringLiteral("Green"), colours) << false
            << QStringLiteral("Значение должно содержаться в значении 'red,green,blue'");
        QTest::newRow("text inclusion, two operands")
            << textAnswer(QStringLiteral("x"), rule(ValidationType::Inclusion, QStringLiteral("a"), QStringLiteral("b")))
            << false << QStringLiteral("Значение должно содержаться в значениях 'a' или 'b'");
        QTest::newRow("text exclusion")
            << textAnswer(QStringLiteral("red"), rule(ValidationType::Exclusion, QStringLiteral("red,blue"))) << false
            << QStringLiteral("Значение не должно содержаться в значении 'red,blue'");
        // One operand without the text is enough for an exclusion: "red" is found in the first but
        // not in the second, so the answer is valid.
        QTest::newRow("text exclusion, absent from the second")
            << textAnswer(QStringLiteral("red"),
                          rule(ValidationType::Exclusion, QStringLiteral("red"), QStringLiteral("blue")))
            << true << QString();
        // The operand is the number 12, which is read as an empty text, so "1" is not found in it
        // and the message quotes nothing.
        QTest::newRow("text operand not a string")
            << textAnswer(QStringLiteral("1"), rule(ValidationType::Inclusion, 12)) << false
            << QStringLiteral("Значение должно содержаться в значении ''");
        QTest::newRow("blank text") << textAnswer(QStringLiteral("   "), ValidationItem()) << false
                                    << QStringLiteral("Пустая строка");

        // The quotation marks are part of the operand and have to be taken off before matching;
        // left in, they would stop "123" from matching.
        const ValidationItem threeDigits = rule(ValidationType::Regexp, QStringLiteral("\"^[0-9]{3}$\""));
        QTest::newRow("pattern in quotes matches") << textAnswer(QStringLiteral("123"), threeDigits) << true << QString();
        QTest::newRow("pattern must match whole")
            << textAnswer(QStringLiteral("1234"), threeDigits) << false << QStringLiteral("Не верный формат строки.");
        // Past the C++ escapes the operand holds two backslashes before the d. They must become
        // one, since two would ask for a literal backslash followed by "ddd".
        QTest::newRow("pattern with doubled backslashes")
            << textAnswer(QStringLiteral("123"), rule(ValidationType::Regexp, QStringLiteral("\\\\d{3}"))) << true
            << QString();

        QTest::newRow("ISO date after the bound")
            << dateAnswer(QStringLiteral("2024-06-15"), rule(ValidationType::Gt, QStringLiteral("2024-01-01")))
            << true << QString();
        // The bound is written in ISO form, but the message shows it as day.month.year.
        QTest::newRow("ISO date before the bound")
            << dateAnswer(QStringLiteral("2024-06-15"), rule(ValidationType::Gt, QStringLiteral("2024-07-01")))
            << false << QStringLiteral("Дата должна быть не раньше 01.07.2024");
        QTest::newRow("short date on the bound")
            << dateAnswer(QStringLiteral("31.12.2024"), rule(ValidationType::Lteq, QStringLiteral("2024-12-31")))
            << true << QString();
        // The first operand is read in ISO form only. Here it gives no date, so the answer fails
        // and the message ends where the bound would stand.
        QTest::newRow("bound in the short form does not read")
            << dateAnswer(QStringLiteral("31.12.2024"), rule(ValidationType::Lteq, QStringLiteral("31.12.2024")))
            << false << QStringLiteral("Дата должна быть не позднее или равна ");
        // The first operand is another day, so the row can pass only if the second one is read in
        // its short form.
        QTest::newRow("second date operand in the short form")
            << dateAnswer(QStringLiteral("31.12.2024"),
                          rule(ValidationType::Eq, QStringLiteral("2024-01-01"), QStringLiteral("31.12.2024")))
            << true << QString();
        QTest::newRow("date range")
            << dateAnswer(QStringLiteral("2025-01-01"),
                          rule(ValidationType::Between, QStringLiteral(R"(["2024-01-01","2024-12-31"])")))
            << false << QStringLiteral("Дата не входит в указанный диапазон");
        QTest::newRow("not a date") << dateAnswer(QStringLiteral("soon"), boost::none) << false
                                    << QStringLiteral("Значение должно быть датой");
        QTest::newRow("empty date") << dateAnswer(QString(), boost::none) << false << QStringLiteral("Пустое значение");

        // Unlike the message for a date, this one repeats the bound as the operand has it.
        QTest::newRow("date-time before the bound")
            << dateTimeAnswer(QStringLiteral("2024-05-01 9:30"),
                              rule(ValidationType::Lt, QStringLiteral("2024-05-01 9:00")))
            << false << QStringLiteral("Дата должна быть не позднее 2024-05-01 9:00");
        // The two times differ by one second; compared to the minute they would be equal and the
        // rule would fail.
        QTest::newRow("date-time with seconds")
            << dateTimeAnswer(QStringLiteral("01.05.2024 9:30:15"),
                              rule(ValidationType::Gt, QStringLiteral("01.05.2024 9:30:14")))
            << true << QString();
        // A date-time answer needs the time too, so a date alone is refused even without a rule.
        QTest::newRow("not a date-time") << dateTimeAnswer(QStringLiteral("2024-05-01"), boost::none) << false
                                         << QStringLiteral("Значение должно быть датой");

        const ValidationItem length = rule(ValidationType::Between, QStringLiteral("[10,120]"));
        // The shortest duration, 15, is within 10 to 120; the longest, 150, is what breaks the
        // rule.
        QTest::newRow("audio too long") << audioAnswer(15, 150, length) << false
                                        << QStringLiteral("Длительность аудио файла должна быть не больше 120 секунд");
        QTest::newRow("audio too short") << audioAnswer(5, 60, length) << false
                                         << QStringLiteral("Длительность аудио файла должна быть не меньше 10 секунд");
        QTest::newRow("audio within") << audioAnswer(10, 120, length) << true << QString();
        // Audio takes its bounds from text only. Given as a JSON array they are not applied, and
        // 150 passes against 120, while number answers accept both forms.
        QTest::newRow("audio bounds as an array are not read")
            << audioAnswer(15, 150, rule(ValidationType::Between, json("[10,120]"))) << true << QString();
        QTest::newRow("audio other rule") << audioAnswer(15, 150, rule(ValidationType::Lt, 100)) << true << QString();

        // The spaces around the answer have to be trimmed first: the operand ends right after the
        // city's name, so the untrimmed text is not in it.
        QTest::newRow("address checks its full address")
            << addressAnswer(QStringLiteral(" Москва "), rule(ValidationType::Inclusion, QStringLiteral("г. Москва")))
            << true << QString();
        QTest::newRow("address without a full address")
            << addressAnswer(QString(), ValidationItem()) << false << QStringLiteral("Пустая строка");
    }

    void validates()
    {
        QFETCH(QSharedPointer<Answer>, answer);
        QFETCH(bool, valid);
        QFETCH(QString, message);

        MessageCatcher catcher; // bounds that are not JSON only log
        const ValidationResult result = answer->validate();
        // QCOMPARE leaves the slot at the first mismatch, so a row that goes wrong in both reports
        // the differing texts.
        QCOMPARE(result.message, message);
        QCOMPARE(result.isValid, valid);
    }

    void comparesDateTimeWithNow()
    {
        // An operand that is this object, not a text, means the current time. The two answers lie
        // centuries and decades away from it, so the verdicts do not depend on when the test runs.
        const ValidationItem afterNow = rule(ValidationType::Gt, json(R"({"type":"current_timestamp"})"));
        QVERIFY(dateTimeAnswer(QStringLiteral("2999-01-01 0:00"), afterNow)->validate().isValid);

        const ValidationResult past = dateTimeAnswer(QStringLiteral("2000-01-01 0:00"), afterNow)->validate();
        QVERIFY(!past.isValid);
        // The current time, written in the answer's own form.
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd H:mm"));
        // The fixed part of the message is 27 characters long with its closing space. Of the time
        // after it only the first ten characters, the yyyy-MM-dd part, are compared, so a minute
        // that turns in between does no harm.
        QCOMPARE(past.message.left(27), QStringLiteral("Дата должна быть не раньше "));
        QCOMPARE(past.message.mid(27).left(10), now.left(10));
    }

    // Each text goes through both conversions, since the same operand may serve an int or a float
    // answer.
    void readsOperandTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("whole");
        QTest::addColumn<double>("number");

        QTest::newRow("plain") << QStringLiteral("17") << 17 << 17.0;
        QTest::newRow("exponent") << QStringLiteral("1e+06") << 1000000 << 1e6;
        QTest::newRow("zero fraction") << QStringLiteral("5.0") << 5 << 5.0;
        QTest::newRow("true fraction") << QStringLiteral("2.5") << 0 << 2.5;
        // Three billion is above the largest 32-bit int, 2147483647, so it is read as 0 there,
        // while the double holds it.
        QTest::newRow("beyond int") << QStringLiteral("3000000000") << 0 << 3e9;
        // Text that is no number gives 0 in both, which a caller cannot tell from an operand that
        // really is 0.
        QTest::newRow("a word") << QStringLiteral("five") << 0 << 0.0;
        QTest::newRow("an array text") << QStringLiteral("[5]") << 0 << 0.0;
    }

    void readsOperandTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, whole);
        QFETCH(double, number);
        QCOMPARE(textToInt(text), whole);
        // QCOMPARE allows doubles a small relative difference, but an expected 0.0 is met only by
        // an exact zero.
        QCOMPARE(textToDouble(text), number);
    }
};

TELVARION_TEST(AnswerValidationTest)
#include "AnswerValidationTest.moc"
