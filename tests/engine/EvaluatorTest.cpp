/*
 * Pins down how the evaluator reads conditions: the value of each operator, the exact text of
 * failures, what gets logged, how deep a condition may nest and how it prints. Most tests are
 * tables of JSON text that conditionFrom turns into a QVariant, which is then parsed and evaluated
 * against one shared context. Failures from either step arrive as std::invalid_argument and are
 * compared by message. Parse errors inside an operation are logged and replaced by an error for
 * the enclosing operator, whereas evaluation errors come through unchanged. Deep conditions are
 * built in loops and taken apart in loops, without recursion.
 */
#include "TestFolders.h"
#include "TestRegistry.h"

#include "MessageCatcher.h"
#include "engine/evaluator/Evaluator.h"
#include "engine/evaluator/ExpressionContext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <stdexcept>

namespace {

// Any JSON value, scalars included, the way callers hand conditions over (QJsonValue::toVariant).
QVariant conditionFrom(const QByteArray &json)
{
    // The brackets make a bare scalar such as 5 acceptable as a document; first() unwraps it.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    // Aborts the run instead of returning a null condition, which the evaluator would reject with
    // a failure of its own and so hide the typing mistake in the row.
    if (error.error != QJsonParseError::NoError)
        qFatal("Bad JSON in test: %s", json.constData());
    return document.array().first().toVariant();
}

// "!" operations nested around a literal, the literal sitting at the given level.
QVariant nestedCondition(int levels)
{
    // Level 1 is the literal itself, so the loop adds levels - 1 negations: 3 levels give two "!"
    // around true.
    QVariant node = QVariantMap{{QStringLiteral("type"), QStringLiteral("value")},
                                {QStringLiteral("value"), true}};
    for (int level = 1; level < levels; ++level) {
        node = QVariantMap{{QStringLiteral("operator"), QStringLiteral("!")},
                           {QStringLiteral("comparisons"), QVariantList{node}}};
    }
    return node;
}

// Releases a deep condition one level at a time, so the test itself does not recurse through it.
void releaseNested(QVariant &node)
{
    // The literal at the bottom is a map too, but has no comparisons: it turns node into an
    // invalid QVariant, which ends the loop.
    while (node.userType() == QMetaType::QVariantMap) {
        const QVariantList comparisons = node.toMap().value(QStringLiteral("comparisons")).toList();
        // Holding the inner condition in its own variable keeps it alive while the assignment
        // below drops the outer map. One level is freed per round, and the level beneath still has
        // an owner at that moment.
        QVariant inner = comparisons.isEmpty() ? QVariant() : comparisons.first();
        node = inner;
    }
}

} // namespace

// Each _data slot fills the table for the slot of the same name without the suffix, which Qt Test
// runs once per row. The column names must match those given to QFETCH.
class EvaluatorTest : public QObject
{
    Q_OBJECT

private:
    // Parses afresh on each call, so a failure seen by the caller can come from parsing or from
    // evaluating.
    QVariant evaluate(const QVariant &condition) { return Evaluator::parse(condition, m_context)->evaluate(); }

    // The text of the first failure of parsing or evaluating, empty when there is none.
    QString failureOf(const QVariant &condition)
    {
        // The value is dropped, since just the message matters here. Other exception types pass
        // through and are not mistaken for an expected failure.
        try {
            evaluate(condition);
        } catch (const std::invalid_argument &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

    // Shared by the tests of this class. The conditions here consist of literals and operators, so
    // no answers are set up.
    ExpressionContext m_context;

private slots:
    void evaluates_data()
    {
        QTest::addColumn<QByteArray>("condition");
        QTest::addColumn<QVariant>("expected");

        // Named values keep the expected column a QVariant; a plain QVariant() stands for a null
        // result.
        const QVariant yes(true);
        const QVariant no(false);
        auto row = [](const char *name, const char *condition, const QVariant &expected) {
            QTest::newRow(name) << QByteArray(condition) << expected;
        };

        row("literal true", R"({"type":"value","value":true})", yes);
        row("literal without value is null", R"({"type":"value"})", QVariant());
        // The literal would give false and the empty "&" gives true, so the expected true shows
        // which key was followed.
        row("operator wins over type", R"({"operator":"&","type":"value","value":false,"comparisons":[]})", yes);

        // With nothing to compare, "&" finds no false operand and "|" finds no true one. "!" means
        // that none of its comparisons is true, so an empty list satisfies it.
        row("empty and", R"({"operator":"&","comparisons":[]})", yes);
        row("empty or", R"({"operator":"|","comparisons":[]})", no);
        row("empty not", R"({"operator":"!","comparisons":[]})", yes);
        // Comparisons of the wrong type count as an empty list, hence the result of an empty "|".
        // Leaving the key out altogether is a failure instead; see fails_data.
        row("comparisons not a list", R"({"operator":"|","comparisons":"x"})", no);
        row("and of true and false",
            R"({"operator":"&","comparisons":[{"type":"value","value":true},{"type":"value","value":false}]})", no);
        row("or of false and true",
            R"({"operator":"|","comparisons":[{"type":"value","value":false},{"type":"value","value":true}]})", yes);
        // "!" takes several comparisons and is no plain negation of one: a single true operand is
        // enough to make it false.
        row("not of one true among two",
            R"({"operator":"!","comparisons":[{"type":"value","value":false},{"type":"value","value":true}]})", no);
        row("numbers and texts count as booleans",
            R"({"operator":"&","comparisons":[{"type":"value","value":1},{"type":"value","value":"true"}]})", yes);

        // For lists "==" ignores the order while "!=" looks at positions, so [1,2] and [2,1] are
        // both equal and unequal. Neither operator can be written as the negation of the other.
        row("lists equal in any order",
            R"({"operator":"==","operand":{"type":"value","value":[1,2]},"other_operand":{"type":"value","value":[2,1]}})",
            yes);
        row("lists differ by position",
            R"({"operator":"!=","operand":{"type":"value","value":[1,2]},"other_operand":{"type":"value","value":[2,1]}})",
            yes);
        // Both lists have three entries and the same distinct numbers, 1 and 2. They differ in how
        // often each occurs, which a comparison as plain sets would miss.
        row("lists with other repeats are not equal",
            R"({"operator":"==","operand":{"type":"value","value":[1,1,2]},"other_operand":{"type":"value","value":[1,2,2]}})",
            no);
        row("equal lists are not unequal",
            R"({"operator":"!=","operand":{"type":"value","value":["a",1]},"other_operand":{"type":"value","value":["a",1]}})",
            no);
        row("lists of other sizes",
            R"({"operator":"==","operand":{"type":"value","value":[1]},"other_operand":{"type":"value","value":[1,1]}})",
            no);
        row("text lists in any order",
            R"({"operator":"==","operand":{"type":"value","value":["b","a","b"]},"other_operand":{"type":"value","value":["b","b","a"]}})",
            yes);
        row("text lists with other repeats are not equal",
            R"({"operator":"==","operand":{"type":"value","value":["a","a","b"]},"other_operand":{"type":"value","value":["a","b","b"]}})",
            no);
        row("text lists compare case-sensitively",
            R"({"operator":"==","operand":{"type":"value","value":["a","B"]},"other_operand":{"type":"value","value":["b","a"]}})",
            no);
        // Maps, texts, booleans and numbers in one list still have to find their partners, so
        // matching cannot rely on all entries having one type.
        row("mixed lists in any order",
            R"({"operator":"==","operand":{"type":"value","value":[{"a":1},"x",true,2]},"other_operand":{"type":"value","value":[2,true,"x",{"a":1}]}})",
            yes);
        row("numbers equal", R"({"operator":"==","operand":{"type":"value","value":3},"other_operand":{"type":"value","value":3.0}})", yes);
        // A text and a number may be compared, and they are simply unequal. No conversion takes
        // place, otherwise "3" would match 3. Other mixtures, such as a list and a number, fail.
        row("digit text is no number",
            R"({"operator":"==","operand":{"type":"value","value":"3"},"other_operand":{"type":"value","value":3}})", no);
        row("digit text differs from number",
            R"({"operator":"!=","operand":{"type":"value","value":"3"},"other_operand":{"type":"value","value":3}})", yes);
        row("texts compare case-sensitively",
            R"({"operator":"==","operand":{"type":"value","value":"Ab"},"other_operand":{"type":"value","value":"ab"}})", no);
        row("two missing values are equal", R"({"operator":"==","operand":{"type":"value"},"other_operand":{"type":"value"}})", yes);
        row("JSON null is a missing value",
            R"({"operator":"==","operand":{"type":"value","value":null},"other_operand":{"type":"value"}})", yes);
        row("two missing values are not unequal", R"({"operator":"!=","operand":{"type":"value"},"other_operand":{"type":"value"}})", no);
        row("one missing value is unequal",
            R"({"operator":"!=","operand":{"type":"value"},"other_operand":{"type":"value","value":1}})", yes);
        // An empty list is a value, not a missing one, so it does not equal the absent operand.
        row("one missing value is not equal",
            R"({"operator":"==","operand":{"type":"value","value":[]},"other_operand":{"type":"value"}})", no);

        row("greater", R"({"operator":">","operand":{"type":"value","value":3},"other_operand":{"type":"value","value":2.5}})", yes);
        row("less", R"({"operator":"<","operand":{"type":"value","value":3},"other_operand":{"type":"value","value":2.5}})", no);
        // A missing operand is dealt with before the number check: the row below sets it against a
        // text and gets false, where a text against a number fails.
        row("greater of missing values", R"({"operator":">","operand":{"type":"value"},"other_operand":{"type":"value"}})", no);
        row("less of a missing value", R"({"operator":"<","operand":{"type":"value"},"other_operand":{"type":"value","value":"x"}})", no);
        // Two missing values are equal, which satisfies the "or equal" half of the operator. With
        // just one missing, the result is false.
        row("greater or equal of missing values", R"({"operator":">=","operand":{"type":"value"},"other_operand":{"type":"value"}})", yes);
        row("less or equal of missing values", R"({"operator":"<=","operand":{"type":"value"},"other_operand":{"type":"value"}})", yes);
        row("greater or equal of one missing value",
            R"({"operator":">=","operand":{"type":"value","value":1},"other_operand":{"type":"value"}})", no);
        row("greater or equal", R"({"operator":">=","operand":{"type":"value","value":2},"other_operand":{"type":"value","value":2}})", yes);
        row("less or equal", R"({"operator":"<=","operand":{"type":"value","value":2.5},"other_operand":{"type":"value","value":2}})", no);

        row("list includes a number",
            R"({"operator":"include?","operand":{"type":"value","value":[3,5]},"other_operand":{"type":"value","value":5}})", yes);
        // 5.9 would round to 6, which is in the list, so a conversion to int before the search
        // would give a false match.
        row("a fraction names no choice in a list",
            R"({"operator":"include?","operand":{"type":"value","value":[3,6]},"other_operand":{"type":"value","value":5.9}})", no);
        row("a number beyond int is in no list",
            R"({"operator":"include?","operand":{"type":"value","value":[0]},"other_operand":{"type":"value","value":1e300}})", no);
        // 4294967296 is 2 to the power of 32. Cut down to 32 bits it becomes 0, which is in the
        // list, so the range has to be checked before converting.
        row("a list excludes a number beyond int",
            R"({"operator":"exclude?","operand":{"type":"value","value":[0]},"other_operand":{"type":"value","value":4294967296}})", yes);
        row("a list excludes a fraction",
            R"({"operator":"exclude?","operand":{"type":"value","value":[3,6]},"other_operand":{"type":"value","value":5.9}})", yes);
        // Being empty is different from being missing: an empty list does exclude the number,
        // while a missing operand gives false for both operators.
        row("empty list excludes a number",
            R"({"operator":"exclude?","operand":{"type":"value","value":[]},"other_operand":{"type":"value","value":5}})", yes);
        row("list does not exclude its number",
            R"({"operator":"exclude?","operand":{"type":"value","value":[3,5]},"other_operand":{"type":"value","value":3}})", no);
        // The same rounding trap without a list: 5.7 would become 6 and match.
        row("a fraction includes no number",
            R"({"operator":"include?","operand":{"type":"value","value":5.7},"other_operand":{"type":"value","value":6}})", no);
        row("whole numbers include each other",
            R"({"operator":"include?","operand":{"type":"value","value":2},"other_operand":{"type":"value","value":2.0}})", yes);
        // The lower bound belongs to the accepted range; a check with a strict comparison would
        // lose this value.
        row("the lowest int includes itself",
            R"({"operator":"include?","operand":{"type":"value","value":-2147483648},"other_operand":{"type":"value","value":-2147483648}})", yes);
        // 0 is on the right because it is a likely product of a bad conversion of 1e300, which no
        // int can hold.
        row("a huge number includes no choice",
            R"({"operator":"include?","operand":{"type":"value","value":1e300},"other_operand":{"type":"value","value":0}})", no);
        row("a number beyond int excludes every choice",
            R"({"operator":"exclude?","operand":{"type":"value","value":4294967296},"other_operand":{"type":"value","value":0}})", yes);
        row("equal whole numbers do not exclude each other",
            R"({"operator":"exclude?","operand":{"type":"value","value":7},"other_operand":{"type":"value","value":7.0}})", no);
        row("text includes text",
            R"({"operator":"include?","operand":{"type":"value","value":"abc"},"other_operand":{"type":"value","value":"b"}})", yes);
        // Empty text is contained in any text, as with QString::contains.
        row("text includes empty text",
            R"({"operator":"include?","operand":{"type":"value","value":"abc"},"other_operand":{"type":"value","value":""}})", yes);
        row("text excludes other text",
            R"({"operator":"exclude?","operand":{"type":"value","value":"abc"},"other_operand":{"type":"value","value":"B"}})", yes);
        row("missing value includes nothing",
            R"({"operator":"include?","operand":{"type":"value"},"other_operand":{"type":"value","value":5}})", no);
        // False here and for "include?" above, so "exclude?" is not the opposite of "include?"
        // once the left operand is missing.
        row("missing value excludes nothing",
            R"({"operator":"exclude?","operand":{"type":"value"},"other_operand":{"type":"value","value":5}})", no);

        // Traced from the inside: 1 < 0 is false, so "!" gives true; [1,2] includes 2, so "|"
        // gives true; the outer "&" of the two is true.
        row("nested operations",
            R"({"operator":"&","comparisons":[
                 {"operator":"!","comparisons":[{"operator":"<","operand":{"type":"value","value":1},"other_operand":{"type":"value","value":0}}]},
                 {"operator":"|","comparisons":[{"type":"value","value":false},
                   {"operator":"include?","operand":{"type":"value","value":[1,2]},"other_operand":{"type":"value","value":2}}]}]})",
            yes);
    }

    void evaluates()
    {
        QFETCH(QByteArray, condition);
        QFETCH(QVariant, expected);

        const QVariant value = evaluate(conditionFrom(condition));
        // Nullness is compared first, since toBool() turns a null value into false and would make
        // it look like a proper "no".
        QCOMPARE(value.isNull(), expected.isNull());
        if (!expected.isNull()) {
            // The type is checked as well because toBool() also accepts numbers and texts; an
            // operator returning 1 in place of true must not pass.
            QCOMPARE(value.userType(), int(QMetaType::Bool));
            QCOMPARE(value.toBool(), expected.toBool());
        }
    }

    // Runs two files of the fuzz corpus with a known answer. ConditionFormsTest reads the whole
    // directory but compares the two forms with each other, so a wrong value shared by both would
    // go unseen there.
    void numberReproducersNameNoChoice_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("expected");

        QTest::newRow("1e300 does not include 0") << QStringLiteral("include-huge-number.json") << false;
        // The number is one beyond the largest unsigned 32-bit value and would wrap round to 0,
        // the very choice it has to exclude.
        QTest::newRow("4294967296 excludes 0") << QStringLiteral("exclude-beyond-int.json") << true;
    }

    void numberReproducersNameNoChoice()
    {
        QFETCH(QString, file);
        QFETCH(bool, expected);

        QFile input(QStringLiteral(FUZZ_CORPUS_DIR "/evaluator/") + file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        QCOMPARE(evaluate(conditionFrom(input.readAll())), QVariant(expected));
    }

    // Both lists hold two fives and one three in a different order, so the match has to work
    // across number types, regardless of order, and with repeats counted.
    void listsOfIntegerAnswersEqualListsOfJsonNumbers()
    {
        // Choice answers hold ints, literals from JSON hold doubles.
        const QVariant condition = QVariantMap{
            {QStringLiteral("operator"), QStringLiteral("==")},
            {QStringLiteral("operand"),
             QVariantMap{{QStringLiteral("type"), QStringLiteral("value")}, {QStringLiteral("value"), QVariantList{5, 3, 5}}}},
            {QStringLiteral("other_operand"), conditionFrom(R"({"type":"value","value":[5.0,5,3.0]})")}};
        QCOMPARE(evaluate(condition), QVariant(true));
    }

    void longListsCompareInLessThanQuadraticTime()
    {
        // Matching element by element runs for hours at this size, far past the runner's time-out;
        // sorting takes a moment. EvaluatorBench shows the growth with the length.
        const int size = 200000;
        // Each pair holds the same entries in opposite order. With a size of 3 that is 0, 1, 2
        // against 2, 1, 0, so comparing by position does not succeed and the order-free comparison
        // has to do its work.
        QVariantList numbers, reversedNumbers, texts, reversedTexts;
        for (int index = 0; index < size; ++index) {
            numbers.append(double(index));
            reversedNumbers.append(double(size - 1 - index));
            texts.append(QString::number(index));
            reversedTexts.append(QString::number(size - 1 - index));
        }
        const auto equals = [](const QVariantList &left, const QVariantList &right) {
            return QVariantMap{
                {QStringLiteral("operator"), QStringLiteral("==")},
                {QStringLiteral("operand"), QVariantMap{{QStringLiteral("type"), QStringLiteral("value")}, {QStringLiteral("value"), left}}},
                {QStringLiteral("other_operand"),
                 QVariantMap{{QStringLiteral("type"), QStringLiteral("value")}, {QStringLiteral("value"), right}}}};
        };

        // Numbers and texts are timed separately, so that neither kind may fall back to comparing
        // pairs, of which there are up to 40,000,000,000 at this size.
        QCOMPARE(evaluate(equals(numbers, reversedNumbers)), QVariant(true));
        QCOMPARE(evaluate(equals(texts, reversedTexts)), QVariant(true));
    }

    void fails_data()
    {
        QTest::addColumn<QByteArray>("condition");
        QTest::addColumn<QString>("message");

        // These endings belong to the expected messages and are matched letter for letter,
        // directory spelling included. A change on either side needs the same change on the other.
        const QString evaluator = QStringLiteral(" In ./src/buissness/task_progress/evaluator/Evaluator file.");
        const QString relational = QStringLiteral(" In src/buissness/task_progress/evaluator/operators/relational/");
        auto row = [](const char *name, const char *condition, const QString &message) {
            QTest::newRow(name) << QByteArray(condition) << message;
        };

        // A map has no text form, which leaves nothing between the colon and the full stop.
        row("empty map", "{}", QStringLiteral("Invalid hash structure: .") + evaluator);
        row("bare number", "5", QStringLiteral("Expression 5 should be hash.") + evaluator);
        // The list prints as nothing too, hence the two spaces in a row. The row for null expects
        // the same message.
        row("bare list", "[1]", QStringLiteral("Expression  should be hash.") + evaluator);
        row("null", "null", QStringLiteral("Expression  should be hash.") + evaluator);
        // Type words are case-sensitive: "answer" is a known one, "Answer" is not.
        row("unknown type word", R"({"type":"Answer"})", QStringLiteral("Hash should have valid type, not Answer.") + evaluator);
        // At the top no enclosing operator can replace the message, so the original cause reaches
        // the caller. The same mistake inside another operation is reported as wrong data for the
        // outer operator.
        row("unknown operator at the top", R"({"operator":"AND","comparisons":[]})",
            QStringLiteral("\"AND\" - unknown operator"));
        // An operand has to be a condition itself, so a plain 1 must be wrapped in a literal. The
        // caller sees the error of the operator, not the one about the operand.
        row("bare value as operand", R"({"operator":"==","operand":1,"other_operand":{"type":"value","value":1}})",
            QStringLiteral("Wrong data for \"==\" operator"));
        row("logical operation without comparisons", R"({"operator":"&"})",
            QStringLiteral("Wrong data for \"&\" operator"));
        row("relational operation without other operand", R"({"operator":"<","operand":{"type":"value","value":1}})",
            QStringLiteral("Wrong data for \"<\" operator"));

        row("greater of text and number",
            R"({"operator":">","operand":{"type":"value","value":"2024-01-01 10:00:00"},"other_operand":{"type":"value","value":1}})",
            QStringLiteral("Operands 1 and 2 should be numbers.") + relational + QStringLiteral("GreaterOperator file"));
        row("less of text and number",
            R"({"operator":"<","operand":{"type":"value","value":"a"},"other_operand":{"type":"value","value":1}})",
            QStringLiteral("Operands 1 and 2 should be numbers.") + relational + QStringLiteral("LessOperator file"));
        // Booleans do not count as numbers here, although logical operators do accept numbers as
        // booleans.
        row("greater or equal of booleans",
            R"({"operator":">=","operand":{"type":"value","value":true},"other_operand":{"type":"value","value":true}})",
            QStringLiteral("Operands 1 and 2 should be numbers.") + relational + QStringLiteral("GreaterOrEqualsOperator file"));
        row("less or equal of lists",
            R"({"operator":"<=","operand":{"type":"value","value":[1]},"other_operand":{"type":"value","value":[1]}})",
            QStringLiteral("Operands 1 and 2 should be numbers.") + relational + QStringLiteral("LessOrEqualsOperator file"));
        // The two operands do share a type, yet the message is the one for differing types:
        // booleans are not among the types "==" compares.
        row("equal booleans",
            R"({"operator":"==","operand":{"type":"value","value":true},"other_operand":{"type":"value","value":true}})",
            QStringLiteral("Operands 1 and 2 should be of the same type.") + relational + QStringLiteral("EqualsOperator file"));
        row("list and number unequal",
            R"({"operator":"!=","operand":{"type":"value","value":[1]},"other_operand":{"type":"value","value":1}})",
            QStringLiteral("Operands 1 and 2 should be of the same type.") + relational + QStringLiteral("NotEqualsOperator file"));
        // The text "1" is not converted to find the 1 in the list. For "include?" a type mismatch
        // is a failure, not a plain false.
        row("list includes text",
            R"({"operator":"include?","operand":{"type":"value","value":[1]},"other_operand":{"type":"value","value":"1"}})",
            QStringLiteral("Operands 1 and 2 should be List and Number, or Number and Number respectively.") + relational
                + QStringLiteral("IncludesOperator file"));
        row("number excludes list",
            R"({"operator":"exclude?","operand":{"type":"value","value":1},"other_operand":{"type":"value","value":[1]}})",
            QStringLiteral("Operands 1 and 2 should be List and Number, or Number and Number respectively.") + relational
                + QStringLiteral("ExcludesOperator file"));
        // The first operand already settles the "&", but the missing second one must still be
        // noticed. Stopping at the first false would return false and break this row.
        row("missing value in a logical operation, no short cut",
            R"({"operator":"&","comparisons":[{"type":"value","value":false},{"type":"value"}]})",
            QStringLiteral("Operand should be bool. In src/buissness/task_progress/evaluator/operators/logical/LogicalOperator file"));
        row("list in a logical operation", R"({"operator":"|","comparisons":[{"type":"value","value":[true]}]})",
            QStringLiteral("Operand should be bool. In src/buissness/task_progress/evaluator/operators/logical/LogicalOperator file"));
        // The condition parses well and fails when evaluated, so the message of the inner ">"
        // arrives as it is, with nothing about the enclosing "!".
        row("evaluation errors are not rewritten",
            R"({"operator":"!","comparisons":[{"operator":">","operand":{"type":"value","value":"a"},"other_operand":{"type":"value","value":1}}]})",
            QStringLiteral("Operands 1 and 2 should be numbers.") + relational + QStringLiteral("GreaterOperator file"));
    }

    void fails()
    {
        QFETCH(QByteArray, condition);
        QFETCH(QString, message);

        MessageCatcher catcher; // construction failures are logged; keep them out of the test output
        QCOMPARE(failureOf(conditionFrom(condition)), message);
    }

    void innerErrorIsLoggedOnceAndReportedForTheEnclosingOperator()
    {
        // Has to exist before the condition is parsed, as the logging happens during parsing.
        MessageCatcher catcher;
        const QString failure = failureOf(conditionFrom(
            R"({"operator":"|","comparisons":[{"type":"value","value":true},{"operator":"xor","comparisons":[]}]})"));

        // The true operand in front does not help: the whole condition is parsed before anything
        // is evaluated, and one bad comparison spoils the operation.
        QCOMPARE(failure, QStringLiteral("Wrong data for \"|\" operator"));
        const auto critical = catcher.messagesOfType(QtCriticalMsg);
        // The inner cause is logged where it gets replaced. The error for "|" is thrown to the
        // caller without being logged, so the count stays at one.
        QCOMPARE(critical.size(), 1);
        QVERIFY(critical.first().text.contains(QStringLiteral("\"xor\" - unknown operator")));
    }

    void errorsAreLoggedOncePerEnclosingOperation()
    {
        MessageCatcher catcher;
        const QString failure = failureOf(conditionFrom(
            R"({"operator":"&","comparisons":[{"operator":"==","operand":{"type":"value"},"other_operand":{"type":"Value"}}]})"));

        QCOMPARE(failure, QStringLiteral("Wrong data for \"&\" operator"));
        const auto critical = catcher.messagesOfType(QtCriticalMsg);
        // Two operations enclose the bad type word, and each logs the error it replaces: "==" logs
        // the type error, then "&" logs the error of "==". The error of "&" itself is just thrown.
        QCOMPARE(critical.size(), 2);
        // The order runs from the inside out, so the real cause comes first in the log. Just the
        // start is compared because the message goes on with the evaluator's file ending.
        QVERIFY(critical.at(0).text.startsWith(QStringLiteral("Hash should have valid type, not Value.")));
        QCOMPARE(critical.at(1).text, QStringLiteral("Wrong data for \"==\" operator"));
    }

    void nestingUpToTheLimitIsAccepted()
    {
        // The literal counts as a level: MaxDepth levels are MaxDepth - 1 negations. With 64
        // levels there are 63 of them, which turn true into false.
        QVariant condition = nestedCondition(Evaluator::MaxDepth);
        // An odd number of negations around true.
        QCOMPARE(evaluate(condition), QVariant(Evaluator::MaxDepth % 2 == 1));
        releaseNested(condition);
    }

    void nestingBeyondTheLimitIsRejected()
    {
        MessageCatcher catcher;
        // One level more puts the literal itself beyond the limit, while the negations around it
        // are still within it.
        QVariant condition = nestedCondition(Evaluator::MaxDepth + 1);
        QCOMPARE(failureOf(condition), QStringLiteral("Wrong data for \"!\" operator"));
        // The limit shows up in the log and not in the failure, which by then speaks of the
        // outermost "!". The 64 is spelled out here, unlike the depths above, which follow
        // MaxDepth.
        QVERIFY(catcher.contains(QStringLiteral("Expression is nested deeper than 64 levels.")));
        releaseNested(condition);
    }

    void hostileNestingIsRejectedWithoutExhaustingTheStack()
    {
        // Deeper than Qt's JSON parser accepts, so built directly.
        MessageCatcher catcher;
        QVariant condition = nestedCondition(10000);
        QCOMPARE(failureOf(condition), QStringLiteral("Wrong data for \"!\" operator"));
        // Shows that parsing stops at the limit instead of walking all 10000 levels: the MaxDepth
        // negations that were entered log one replaced error each, and nothing deeper adds to the
        // count.
        QCOMPARE(catcher.count(QtCriticalMsg), Evaluator::MaxDepth);
        // Left to its destructor, a condition this deep would be freed by nested calls, one level
        // inside the other, and could overflow the stack that the test is about.
        releaseNested(condition);
    }

    // Covers the printed form: operands stand in brackets with the operator between them, and
    // texts appear without quotes.
    void describesTheCondition_data()
    {
        QTest::addColumn<QByteArray>("condition");
        QTest::addColumn<QString>("text");

        QTest::newRow("relational")
            << QByteArray(R"({"operator":"==","operand":{"type":"value","value":1.5},"other_operand":{"type":"value","value":"a"}})")
            << QStringLiteral("(1.5 == a)");
        QTest::newRow("logical of three")
            << QByteArray(R"({"operator":"&","comparisons":[{"type":"value","value":true},{"type":"value","value":false},{"type":"value","value":3}]})")
            << QStringLiteral("(true & false & 3)");
        // The operator is a separator, so with one operand it does not appear at all, and with
        // none just the brackets remain.
        QTest::newRow("logical of one")
            << QByteArray(R"({"operator":"|","comparisons":[{"type":"value","value":true}]})") << QStringLiteral("(true)");
        QTest::newRow("logical of none") << QByteArray(R"({"operator":"!","comparisons":[]})") << QStringLiteral("()");
        // A map has no text form, so the literal prints as nothing. QCOMPARE treats a null and an
        // empty QString as equal.
        QTest::newRow("literal map") << QByteArray(R"({"type":"value","value":{"a":1}})") << QString();
    }

    void describesTheCondition()
    {
        QFETCH(QByteArray, condition);
        QFETCH(QString, text);
        // Parses without evaluating, so the printed form must not depend on a result.
        QCOMPARE(Evaluator::parse(conditionFrom(condition), m_context)->toString(), text);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file; its name has to match that of the file.
TELVARION_TEST(EvaluatorTest)
#include "EvaluatorTest.moc"
