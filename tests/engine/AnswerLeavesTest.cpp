/*
 * Evaluates the condition leaves that read a stored answer, in strict, non-strict and path form,
 * and checks the type of the result as well as its value. A test puts one answer into m_state,
 * writes the condition as JSON with leafJson(), and runs it through Evaluator::parse() with a
 * context that exposes the state. The leaf finds the answer by component id at the cursor that
 * init() sets, so answerOf() must use the same chain, position and execution. Errors come as
 * std::invalid_argument, and failureOf() turns them into text to compare.
 */
#include "TestRegistry.h"

#include "MessageCatcher.h"
#include "TimeZoneGuard.h"
#include "engine/evaluator/Evaluator.h"
#include "engine/evaluator/ExpressionContext.h"
#include "engine/evaluator/leaves/ExpressionAnswer.h"
#include "engine/state/TaskProgressState.h"

#include <QJsonDocument>
#include <QTest>

#include <stdexcept>

// Lets the struct travel through QVariant, which the data columns need. The macro has to stand at
// global scope.
Q_DECLARE_METATYPE(AnsweredComponentData)

namespace {

class StateContext : public ExpressionContext
{
public:
    explicit StateContext(TaskProgressState *state) : m_state(state) {}
    TaskProgressState *progressState() const override { return m_state; }

private:
    // Not owned: the state must outlive the context.
    TaskProgressState *m_state;
};

QVariant nodeFrom(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Stops the whole run, so a typing slip in a test's JSON cannot pass for an error of the
    // evaluator.
    if (error.error != QJsonParseError::NoError)
        qFatal("Bad JSON in test: %s", json.constData());
    return document.toVariant();
}

QByteArray leafJson(const QByteArray &type, int componentId, const QByteArray &path = QByteArray())
{
    // The outer brace stays open here so a path can follow. For "answer" and 10 the result is
    // {"type":"answer","value":{"find_by":{"question_component_id":10}}}.
    QByteArray value = R"({"find_by":{"question_component_id":)" + QByteArray::number(componentId) + "}";
    if (!path.isEmpty())
        value += R"(,"path":)" + path;
    return R"({"type":")" + type + R"(","value":)" + value + "}}";
}

// An answer of component 10 in execution 5, chain 7, answered position 2: where the tests' cursor stands.
AnsweredComponentData answerOf(ComponentType::Kind kind, const QVector<QVariant> &entries = {},
                               const QString &text = QString())
{
    AnsweredComponentData component;
    component.id = 10;
    component.executionId = 5;
    component.chainId = 7;
    component.answeredPosition = 2;
    component.componentType = ComponentType(kind);
    component.listAnswer = entries;
    component.stringAnswer = text;
    // A hidden component's path reads as null, so visible has to be the default here.
    component.isVisible = true;
    return component;
}

AnsweredComponentData numberAnswer(ComponentType::Kind kind, double number)
{
    // Kept apart from answerOf(), which leaves the number unset; that is how the tests write an
    // unanswered numeric component.
    AnsweredComponentData component = answerOf(kind);
    component.numericAnswer = number;
    return component;
}

QVariantMap registryEntry(const QVariant &id, const QString &name)
{
    return QVariantMap{{QStringLiteral("vask_id"), id}, {QStringLiteral("name"), name}};
}

// Two entries of an external list, as the tests' paths walk them.
const QVector<QVariant> externalEntries = {registryEntry(1, QStringLiteral("first")),
                                           registryEntry(2, QStringLiteral("second"))};

// Null, type and value: 7 and 7.0 compare equal as variants but are different condition values.
void compareValues(const QVariant &actual, const QVariant &expected)
{
    // Being a helper, it returns on a failed check without ending the calling test, which is still
    // marked as failed.
    QCOMPARE(actual.isNull(), expected.isNull());
    QCOMPARE(actual.userType(), expected.userType());
    QCOMPARE(actual, expected);
}

VaskEntityValueData entityValue(const QVariant &id, const QByteArray &complexJson)
{
    VaskEntityValueData value;
    value.id = id;
    // Empty JSON leaves the complex value unset, which is a different case from an object without
    // keys.
    if (!complexJson.isEmpty())
        value.complexValue = ServerComplexEntityValueData::fromJson(QJsonDocument::fromJson(complexJson).object());
    return value;
}

} // namespace

class AnswerLeavesTest : public QObject
{
    Q_OBJECT

private:
    // Errors from parsing and from evaluating both leave through here, so callers cannot tell the
    // two stages apart.
    QVariant evaluate(const QByteArray &json) { return Evaluator::parse(nodeFrom(json), m_context)->evaluate(); }

    QString failureOf(const QByteArray &json)
    {
        try {
            evaluate(json);
        } catch (const std::invalid_argument &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

    // Replaces the whole list, so a lookup can find this one component or none.
    void store(const AnsweredComponentData &component) { m_state.storedAnswers.components = {component}; }

    TaskProgressState m_state;
    // Keeps the address of m_state, so init() assigns to that object in place and the pointer
    // stays good.
    StateContext m_context{&m_state};

private slots:
    void init()
    {
        m_state = TaskProgressState();
        // Chain 7, position 2, execution 5, the numbers answerOf() writes. It follows the reset,
        // which would wipe the cursor.
        m_state.setCurrentPosition(7, 2, 5);
    }

    void strictValue_data()
    {
        QTest::addColumn<AnsweredComponentData>("component");
        QTest::addColumn<QVariant>("expected");

        using K = ComponentType;
        // The choice is stored as the text "7" and comes out as an int, so the type check in
        // compareValues() matters here.
        QTest::newRow("single choice of a digit text is an int") << answerOf(K::ListSingleChoice, {QStringLiteral("7")})
                                                                 << QVariant(7);
        // A text that is no number becomes 0 and not null, so it still counts as answered.
        QTest::newRow("single choice of another text is 0") << answerOf(K::ListSingleChoice, {QStringLiteral("abc")})
                                                            << QVariant(0);
        QTest::newRow("single photo choice of a number") << answerOf(K::SingleChoicePhoto, {3.0}) << QVariant(3);
        QTest::newRow("single choice of a map stays a map")
            << answerOf(K::ListSingleChoice, {QVariantMap{{QStringLiteral("a"), 1}}})
            << QVariant(QVariantMap{{QStringLiteral("a"), 1}});
        QTest::newRow("unanswered single choice") << answerOf(K::ListSingleChoice) << QVariant();
        // Numeric answers stay doubles even for integer components, unlike the ints of single
        // choices.
        QTest::newRow("integer as a double") << numberAnswer(K::InputInt, 4) << QVariant(4.0);
        // Zero is an answer, distinct from the null of an unanswered number below.
        QTest::newRow("confirm of 0") << numberAnswer(K::Confirm, 0) << QVariant(0.0);
        QTest::newRow("unanswered number") << answerOf(K::InputFloat) << QVariant();
        QTest::newRow("multiple choice") << answerOf(K::ListMultipleChoice, {1, 2}) << QVariant(QVariantList{1, 2});
        // Strict reading turns an empty list into null; the non-strict leaf keeps the list.
        QTest::newRow("empty multiple choice") << answerOf(K::ListMultipleChoice) << QVariant();
        QTest::newRow("photos") << answerOf(K::Photo, {11}) << QVariant(QVariantList{11});
        QTest::newRow("text") << answerOf(K::Uin, {}, QStringLiteral("abc")) << QVariant(QStringLiteral("abc"));
        QTest::newRow("empty text") << answerOf(K::InputString, {}, QStringLiteral("")) << QVariant();
        QTest::newRow("date as written") << answerOf(K::Date, {}, QStringLiteral("10.01.2024"))
                                         << QVariant(QStringLiteral("10.01.2024"));
        // An unreadable date-time gives null, whereas a plain date is passed on as the text it is.
        QTest::newRow("date-time no format reads") << answerOf(K::DateTime, {}, QStringLiteral("soon")) << QVariant();
        // Two entries are stored, but only the id of the first comes out.
        QTest::newRow("external list: first registry id") << answerOf(K::ExternalList, externalEntries) << QVariant(1);
        QTest::newRow("external list entry without registry id")
            << answerOf(K::ExternalList, {QVariantMap{{QStringLiteral("x"), 1}}}) << QVariant();
        QTest::newRow("external check box: registry ids joined")
            << answerOf(K::ExternalCheckBox, {registryEntry(4, {}), registryEntry(9, {})})
            << QVariant(QStringLiteral("4, 9"));
        // An entry without an id adds an empty text but still gets its separator, hence the
        // trailing comma and space.
        QTest::newRow("external check box entry without registry id")
            << answerOf(K::ExternalCheckBox, {registryEntry(4, {}), QVariantMap()}) << QVariant(QStringLiteral("4, "));
        QTest::newRow("empty external check box") << answerOf(K::ExternalCheckBox) << QVariant();
        QTest::newRow("chain manager") << answerOf(K::ChainManager, {1}) << QVariant();
        QTest::newRow("geo") << answerOf(K::Geo, {}, QStringLiteral("55.7,37.6")) << QVariant();
        // The cast makes a kind the enum does not name, to reach the fallback, which is null even
        // though the answer has entries and text.
        QTest::newRow("kind outside the table") << answerOf(ComponentType::Kind(99), {1}, QStringLiteral("x"))
                                                << QVariant();
    }

    void strictValue()
    {
        QFETCH(AnsweredComponentData, component);
        QFETCH(QVariant, expected);

        // First the leaf on its own, built straight from the component, without parser or cursor.
        compareValues(ExpressionAnswer(component).evaluate(), expected);
        // Read through a condition under the cursor, the same value comes out.
        store(component);
        compareValues(evaluate(leafJson("answer", 10)), expected);
    }

    void dateAndTimeMoveByTheDeviceOffset_data()
    {
        QTest::addColumn<AnsweredComponentData>("component");
        QTest::addColumn<QString>("expected");

        // 8:00 plus five hours is 13:00, and the missing seconds are written out as 00.
        QTest::newRow("date-time") << answerOf(ComponentType::DateTime, {}, QStringLiteral("2024-01-10 8:00"))
                                   << QStringLiteral("2024-01-10 13:00:00");
        // 23:30:15 plus five hours passes midnight: the day moves on to the 11th and the hour is
        // written as 4, without a leading zero. The input uses the other date format.
        QTest::newRow("date-time into the next day")
            << answerOf(ComponentType::DateTime, {}, QStringLiteral("10.01.2024 23:30:15"))
            << QStringLiteral("2024-01-11 4:30:15");
        QTest::newRow("time") << answerOf(ComponentType::Time, {}, QStringLiteral("8:05:00"))
                              << QStringLiteral("13:05:00");
        // Without seconds the text is still read as a time and gives the same result as the row
        // above.
        QTest::newRow("time picked without seconds") << answerOf(ComponentType::Time, {}, QStringLiteral("8:05"))
                                                     << QStringLiteral("13:05:00");
    }

    void dateAndTimeMoveByTheDeviceOffset()
    {
        QFETCH(AnsweredComponentData, component);
        QFETCH(QString, expected);

        // Five hours ahead of UTC all year.
        const TimeZoneGuard zone("Asia/Yekaterinburg");
        compareValues(ExpressionAnswer(component).evaluate(), QVariant(expected));
    }

    void singleChoiceWithTwoEntriesFails()
    {
        const AnsweredComponentData component =
            answerOf(ComponentType::ListSingleChoice, {QStringLiteral("1"), QStringLiteral("2")});
        const QString message = QStringLiteral("Single choice component must have 0 or 1 answer, but 2 answers found");
        try {
            // The constructor does the check, so the error appears before anything is evaluated.
            ExpressionAnswer leaf(component);
            QFAIL("no exception");
        } catch (const std::invalid_argument &error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }

        store(component);
        // The non-strict leaf, reached through the parser, reports the same text unchanged.
        QCOMPARE(failureOf(leafJson("non_strict_answer", 10)), message);

        MessageCatcher catcher;
        // Inside a comparison the operator answers with its own message, and the leaf's text goes
        // to the log instead, once and as critical.
        const QByteArray condition =
            R"({"operator":"==","operand":)" + leafJson("answer", 10) + R"(,"other_operand":{"type":"value","value":1}})";
        QCOMPARE(failureOf(condition), QStringLiteral("Wrong data for \"==\" operator"));
        QCOMPARE(catcher.count(QtCriticalMsg), 1);
        QVERIFY(catcher.contains(message));
    }

    void nonStrictValue_data()
    {
        QTest::addColumn<AnsweredComponentData>("component");
        QTest::addColumn<QVariant>("expected");

        using K = ComponentType;
        QTest::newRow("empty text stays a text") << answerOf(K::InputString, {}, QStringLiteral(""))
                                                 << QVariant(QStringLiteral(""));
        // The text was never set: the result is null yet keeps the string type, unlike the
        // typeless null of a strict leaf.
        QTest::newRow("null text stays null") << answerOf(K::Address) << QVariant(QString());
        QTest::newRow("empty multiple choice is an empty list") << answerOf(K::ListMultipleChoice)
                                                                << QVariant(QVariantList());
        // No conversion here: the strict leaf would make an int of the same entry.
        QTest::newRow("single choice entry unchanged") << answerOf(K::ListSingleChoice, {QStringLiteral("7")})
                                                       << QVariant(QStringLiteral("7"));
        QTest::newRow("number as strict") << numberAnswer(K::InputInt, 3) << QVariant(3.0);
        QTest::newRow("empty code stays a text") << answerOf(K::QrCode, {}, QStringLiteral(""))
                                                 << QVariant(QStringLiteral(""));
        QTest::newRow("external list as strict") << answerOf(K::ExternalList, externalEntries) << QVariant(1);
        // The strict leaf returns this text as written; the non-strict one has no value for dates.
        QTest::newRow("date has no loose value") << answerOf(K::Date, {}, QStringLiteral("2024-01-10")) << QVariant();
        QTest::newRow("photos have no loose value") << answerOf(K::Photo, {1}) << QVariant();
    }

    void nonStrictValue()
    {
        QFETCH(AnsweredComponentData, component);
        QFETCH(QVariant, expected);

        store(component);
        compareValues(evaluate(leafJson("non_strict_answer", 10)), expected);
    }

    void excludeOfUnansweredMultipleChoice_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("expected");

        // The two leaves part on the same unanswered component: a list without 5 does exclude it,
        // while null is no list to exclude from.
        QTest::newRow("non-strict: the empty list excludes 5") << QByteArray("non_strict_answer") << true;
        QTest::newRow("strict: null excludes nothing") << QByteArray("answer") << false;
    }

    void excludeOfUnansweredMultipleChoice()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, expected);

        store(answerOf(ComponentType::ListMultipleChoice));
        const QByteArray condition = R"({"operator":"exclude?","operand":)" + leafJson(type, 10)
            + R"(,"other_operand":{"type":"value","value":5}})";
        QCOMPARE(evaluate(condition), QVariant(expected));
    }

    void componentIdWrittenAsTextIsRead()
    {
        store(numberAnswer(ComponentType::InputInt, 3));
        // The id is the text "10" and still finds component 10.
        QCOMPARE(evaluate(R"({"type":"answer","value":{"find_by":{"question_component_id":"10"}}})"), QVariant(3.0));
    }

    void answerPath_data()
    {
        QTest::addColumn<AnsweredComponentData>("component");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("error");

        const AnsweredComponentData external = answerOf(ComponentType::ExternalList, externalEntries);
        auto row = [&](const char *name, const QByteArray &path, const QVariant &expected, const QString &error = {}) {
            QTest::newRow(name) << external << path << expected << error;
        };
        // Index 1 picks the second entry, then the key picks its name.
        row("index then key", "[1,\"name\"]", QStringLiteral("second"));
        // A leading text only selects entry 0 and is not applied as a key, so the whole entry
        // comes out, not its name.
        row("a text first is index 0", "[\"name\"]", externalEntries.first());
        row("empty path gives every entry", "[]", QVariantList(externalEntries.cbegin(), externalEntries.cend()));
        // The walk ends at the text "first", and the remaining key causes no error.
        row("keys below a text are dropped", "[0,\"name\",\"deeper\"]", QStringLiteral("first"));
        row("index past the end", "[2]", QVariant(), QStringLiteral("Invalid path idx: 2 when answerList size is 2"));
        row("negative index", "[-1]", QVariant(), QStringLiteral("Invalid path idx: -1 when answerList size is 2"));
        row("missing key", "[0,\"missing\"]", QVariant(), QStringLiteral("Invalid path key: missing"));
        // A map has no text form, so the message ends after the colon.
        row("key that is no text", "[0,{\"a\":1}]", QVariant(), QStringLiteral("Invalid path value: "));

        QTest::newRow("external check box") << answerOf(ComponentType::ExternalCheckBox, externalEntries)
                                            << QByteArray("[0,\"vask_id\"]") << QVariant(1) << QString();
        // With no entries the path is not walked: index 5 gives null, where a filled list would
        // report it as out of range.
        QTest::newRow("no entries") << answerOf(ComponentType::ExternalList) << QByteArray("[5]") << QVariant()
                                    << QString();
        // The entry comes back as stored, still a text, and the bad index in the path does no
        // harm.
        QTest::newRow("single choice ignores the path")
            << answerOf(ComponentType::ListSingleChoice, {QStringLiteral("7")}) << QByteArray("[5,\"x\"]")
            << QVariant(QStringLiteral("7")) << QString();
        QTest::newRow("other kinds give null") << answerOf(ComponentType::InputString, {}, QStringLiteral("x"))
                                               << QByteArray("[]") << QVariant() << QString();
    }

    void answerPath()
    {
        QFETCH(AnsweredComponentData, component);
        QFETCH(QByteArray, path);
        QFETCH(QVariant, expected);
        QFETCH(QString, error);

        store(component);
        const QByteArray node = leafJson("answer_path", 10, path);
        if (!error.isEmpty()) {
            // Rows with an error text check only that; their expected value is a filler.
            QCOMPARE(failureOf(node), error);
            return;
        }
        compareValues(evaluate(node), expected);
    }

    void hiddenAnswerPathEqualsNoAnswer_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("expected");

        // Component 99 has no stored answer and reads as null. The hidden path is null as well, so
        // the two are equal; shown, the path gives 1.
        QTest::newRow("invisible path equals an unanswered answer") << false << true;
        QTest::newRow("visible path has its value") << true << false;
    }

    void hiddenAnswerPathEqualsNoAnswer()
    {
        QFETCH(bool, visible);
        QFETCH(bool, expected);

        AnsweredComponentData component = answerOf(ComponentType::ExternalList, externalEntries);
        component.isVisible = visible;
        store(component);
        const QByteArray condition = R"({"operator":"==","operand":)" + leafJson("answer_path", 10, "[0,\"vask_id\"]")
            + R"(,"other_operand":)" + leafJson("answer", 99) + "}";
        QCOMPARE(evaluate(condition), QVariant(expected));
    }

    void entityValuePath_data()
    {
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("error");

        QTest::newRow("a key of the complex value") << QVariant(5) << QByteArray("[\"name\"]")
                                                    << QVariant(QStringLiteral("Name")) << QString();
        // "data" leads to the text "plain", where the walk ends, so "x" is neither looked up nor
        // reported.
        QTest::newRow("a text stops the walk") << QVariant(5) << QByteArray("[\"data\",\"x\"]")
                                               << QVariant(QStringLiteral("plain")) << QString();
        // In value 6 the path goes through data and x to y, the number 3, which arrives as a
        // 64-bit integer.
        QTest::newRow("keys into nested objects") << QVariant(6) << QByteArray("[\"data\",\"x\",\"y\"]")
                                                  << QVariant(qlonglong(3)) << QString();
        // Value 7 exists but has nothing to walk, so the chosen id stands in for it and the path
        // is ignored.
        QTest::newRow("value without complex value gives the id") << QVariant(7) << QByteArray("[\"name\"]")
                                                                  << QVariant(7) << QString();
        // No value has the id 8; the choice comes back in its stored form, here a text.
        QTest::newRow("no such value gives the id") << QVariant(QStringLiteral("8")) << QByteArray("[\"name\"]")
                                                    << QVariant(QStringLiteral("8")) << QString();
        // An empty path does not give the whole object. This null has the type of nullptr, which
        // compareValues() tells from an empty variant.
        QTest::newRow("empty path gives JSON null") << QVariant(5) << QByteArray("[]")
                                                    << QVariant::fromValue(nullptr) << QString();
        QTest::newRow("missing key") << QVariant(5) << QByteArray("[\"missing\"]") << QVariant()
                                     << QStringLiteral("Invalid path key: missing");
        // The message names the key at which the walk failed, not the whole path.
        QTest::newRow("missing nested key") << QVariant(6) << QByteArray("[\"data\",\"z\"]") << QVariant()
                                            << QStringLiteral("Invalid path key: z");
    }

    void entityValuePath()
    {
        QFETCH(QVariant, chosen);
        QFETCH(QByteArray, path);
        QFETCH(QVariant, expected);
        QFETCH(QString, error);

        VaskReserveData content;
        // The ids stand out of order, so a lookup by position instead of by id would pick the
        // wrong value.
        content.entityValues = {entityValue(7, {}),
                                entityValue(5, R"({"name":"Name","data":"plain"})"),
                                entityValue(6, R"({"data":{"x":{"y":3}}})")};
        m_state.vaskReserveData = content;
        store(answerOf(ComponentType::ListSingleChoice, {chosen}));

        const QByteArray node = leafJson("entity_value_path", 10, path);
        if (!error.isEmpty()) {
            QCOMPARE(failureOf(node), error);
            return;
        }
        compareValues(evaluate(node), expected);
    }

    void entityValuePathNeedsSubmissionContentAndSingleChoice()
    {
        const QByteArray node = leafJson("entity_value_path", 10, "[]");
        store(answerOf(ComponentType::ListSingleChoice, {5}));
        // init() has just reset the state, so no submission content is set: the result is null,
        // not an error.
        QVERIFY(evaluate(node).isNull());

        m_state.vaskReserveData = VaskReserveData();
        // With content present, a multiple choice still gives null, although its entry is the same
        // 5.
        store(answerOf(ComponentType::ListMultipleChoice, {5}));
        QVERIFY(evaluate(node).isNull());
    }

    void leavesWithoutStateAreNull_data()
    {
        QTest::addColumn<QByteArray>("node");

        QTest::newRow("answer") << leafJson("answer", 10);
        QTest::newRow("non-strict answer") << leafJson("non_strict_answer", 10);
        QTest::newRow("answer path") << leafJson("answer_path", 10, "[0]");
        QTest::newRow("entity value path") << leafJson("entity_value_path", 10, "[\"name\"]");
    }

    void leavesWithoutStateAreNull()
    {
        QFETCH(QByteArray, node);

        // The plain base context offers no state. The leaves still parse, and only their value is
        // null.
        const ExpressionContext noExecution;
        QVERIFY(Evaluator::parse(nodeFrom(node), noExecution)->evaluate().isNull());
    }

    void malformedReferencesFail_data()
    {
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<QString>("error");

        QTest::newRow("no value") << QByteArray(R"({"type":"answer"})") << QStringLiteral("value should be map");
        // An empty map is reported just like a missing value, before its keys are looked at.
        QTest::newRow("empty value") << QByteArray(R"({"type":"answer","value":{}})")
                                     << QStringLiteral("value should be map");
        QTest::newRow("no find_by") << QByteArray(R"({"type":"answer","value":{"x":1}})")
                                    << QStringLiteral("\"find_by\" key not found");
        QTest::newRow("find_by not a map") << QByteArray(R"({"type":"non_strict_answer","value":{"find_by":3}})")
                                           << QStringLiteral("find_by should be map");
        QTest::newRow("no component id") << QByteArray(R"({"type":"answer","value":{"find_by":{"x":1}}})")
                                         << QStringLiteral("\"question_component_id\" key not found");
        // A list cannot be turned into a number, whereas the text "10" is accepted elsewhere in
        // these tests.
        QTest::newRow("component id not a number")
            << QByteArray(R"({"type":"answer","value":{"find_by":{"question_component_id":[1]}}})")
            << QStringLiteral("question_component_id should be double");
        // Only the path leaves need this key; the same node with type "answer" is complete.
        QTest::newRow("no path") << leafJson("answer_path", 10) << QStringLiteral("\"path\" key not found");
        QTest::newRow("path not a list") << leafJson("entity_value_path", 10, "{\"a\":1}")
                                         << QStringLiteral("path should be list");
    }

    void malformedReferencesFail()
    {
        QFETCH(QByteArray, node);
        QFETCH(QString, error);
        // Nothing is stored here, so these errors concern the form of the node and do not depend
        // on finding an answer.
        QCOMPARE(failureOf(node), error);
    }
};

TELVARION_TEST(AnswerLeavesTest)
#include "AnswerLeavesTest.moc"
