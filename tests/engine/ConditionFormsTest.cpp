/*
 * Checks that a condition gives the same result whether the evaluator reads it as a QJsonValue or
 * as the QVariant made from that value. The fixture stores a handful of answered components once,
 * before the first test, and the conditions then refer to them by id. Conditions come from the
 * evaluator's fuzz corpus and from handwritten rows. Both readings of a row are reduced to one
 * line of text, a typed value or a failure message, and the two lines are compared. The test
 * therefore says that the forms agree, not which result is right.
 */
#include "TestFolders.h"
#include "TestRegistry.h"

#include "engine/evaluator/Evaluator.h"
#include "engine/state/ProgressStateContext.h"
#include "engine/state/TaskProgressState.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

// Builds the part the fixtures have in common; the caller fills in the answer field that suits the
// kind. Execution 5 and chain 7 are the numbers initTestCase passes to setCurrentPosition, so
// change them together.
AnsweredComponentData answer(int id, ComponentType::Kind kind)
{
    AnsweredComponentData component;
    component.id = id;
    component.executionId = 5;
    component.chainId = 7;
    component.componentType = ComponentType(kind);
    component.isVisible = true;
    return component;
}

// The value, or the failure's text, of one condition read in one form.
QString outcome(const std::function<QVariant()> &evaluate)
{
    // The type name keeps values apart that print alike: a list and a map both turn into empty
    // text. Exceptions other than std::invalid_argument are not caught here and would leave the
    // test function.
    try {
        const QVariant value = evaluate();
        return QStringLiteral("%1:%2").arg(QString::fromLatin1(value.typeName()), value.toString());
    } catch (const std::invalid_argument &error) {
        // The prefix keeps a failure from being taken for a value with the same text.
        return QStringLiteral("failure:") + QString::fromUtf8(error.what());
    }
}

// Builds the JSON of one condition that reads a component. The path goes in as raw JSON, for
// example [3], and is left out when null.
QString leaf(const char *type, int componentId, const char *path = nullptr)
{
    // This text leaves its outer brace open so that the path can still be added; the doubled brace
    // in the last format closes it and the whole leaf.
    QString value = QStringLiteral(R"({"find_by":{"question_component_id":%1})").arg(componentId);
    if (path)
        value += QStringLiteral(R"(,"path":%1)").arg(QString::fromLatin1(path));
    return QStringLiteral(R"({"type":"%1","value":%2}})").arg(QString::fromLatin1(type), value);
}

} // namespace

/**
 * Conditions are read straight from their JSON and, where callers hold one, from the QVariant made of
 * it: both forms must give the same value or the same failure, answers and failures alike.
 */
class ConditionFormsTest : public QObject
{
    Q_OBJECT

private:
    // Must stay above m_context, which is given its address: members are built in declaration
    // order and destroyed in reverse.
    TaskProgressState m_state;
    ProgressStateContext m_context{&m_state};

private slots:
    void initTestCase()
    {
        AnsweredComponentData number = answer(10, ComponentType::InputInt);
        number.numericAnswer = 3;
        AnsweredComponentData text = answer(11, ComponentType::InputString);
        text.stringAnswer = QStringLiteral("yes");
        AnsweredComponentData choice = answer(12, ComponentType::ListSingleChoice);
        choice.listAnswer = {4};
        // Two entries under a single-choice kind, so that both forms also meet an answer that does
        // not fit its component.
        AnsweredComponentData twoChoices = answer(13, ComponentType::ListSingleChoice);
        twoChoices.listAnswer = {4, 5};
        AnsweredComponentData external = answer(14, ComponentType::ExternalList);
        external.listAnswer = {QVariantMap{{QStringLiteral("vask_id"), 8}, {QStringLiteral("name"), QStringLiteral("x")}}};
        AnsweredComponentData multiple = answer(15, ComponentType::ListMultipleChoice);
        multiple.listAnswer = {1, 2};
        m_state.storedAnswers.components = {number, text, choice, twoChoices, external, multiple};
        m_state.setCurrentPosition(7, 0, 5);
    }

    void bothFormsAgree_data()
    {
        QTest::addColumn<QByteArray>("condition");

        const QDir corpus(QStringLiteral(FUZZ_CORPUS_DIR "/evaluator"));
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        // An empty or misplaced corpus directory would otherwise go unnoticed, leaving just the
        // handwritten rows.
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            QFile file(corpus.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable(name)) << file.readAll();
        }
        const auto row = [](const char *name, const QString &condition) {
            QTest::newRow(name) << condition.toUtf8();
        };
        row("number answer", QStringLiteral(R"({"operator":">=","operand":%1,"other_operand":{"type":"value","value":3}})")
                                 .arg(leaf("answer", 10)));
        row("text answer", QStringLiteral(R"({"operator":"==","operand":%1,"other_operand":{"type":"value","value":"yes"}})")
                               .arg(leaf("non_strict_answer", 11)));
        row("choice in a list", QStringLiteral(R"({"operator":"include?","operand":{"type":"value","value":[4,6]},"other_operand":%1})")
                                    .arg(leaf("answer", 12)));
        row("two entries in a single choice", QStringLiteral(R"({"operator":"&","comparisons":[{"operator":"==","operand":%1,"other_operand":{"type":"value","value":4}}]})")
                                                  .arg(leaf("answer", 13)));
        row("external list path", QStringLiteral(R"({"operator":"==","operand":%1,"other_operand":{"type":"value","value":8}})")
                                      .arg(leaf("answer_path", 14, R"([0,"vask_id"])")));
        // Component 14 holds one list entry, so index 3 points past its end.
        row("path past the list", QStringLiteral(R"({"operator":"==","operand":%1,"other_operand":{"type":"value","value":8}})")
                                      .arg(leaf("answer_path", 14, "[3]")));
        row("multiple choice as a set", QStringLiteral(R"({"operator":"==","operand":%1,"other_operand":{"type":"value","value":[2,1]}})")
                                            .arg(leaf("answer", 15)));
        // No fixture has the id 99.
        row("unanswered component", QStringLiteral(R"({"operator":"==","operand":%1,"other_operand":{"type":"value","value":null}})")
                                        .arg(leaf("answer", 99)));
        row("leaf without component", QStringLiteral(R"({"operator":"!","comparisons":[{"type":"answer","value":{"find_by":{}}}]})"));
        row("scalar", QStringLiteral("7"));
        row("unknown operator", QStringLiteral(R"({"operator":"~","comparisons":[]})"));
        row("comparisons not a list", QStringLiteral(R"({"operator":"|","comparisons":"x"})"));
    }

    void bothFormsAgree()
    {
        QFETCH(QByteArray, condition);
        QJsonParseError error;
        // The brackets let a bare scalar such as 7 through, as the parser may refuse one at the
        // top level; first() then takes it out again.
        const QJsonDocument document = QJsonDocument::fromJson("[" + condition + "]", &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonValue json = document.array().first();

        // Parsing happens inside the lambda so that outcome() also catches what parse throws, not
        // just what evaluate throws.
        const QString fromJson = outcome([&] { return Evaluator::parse(json, m_context)->evaluate(); });
        const QString fromVariant = outcome([&] { return Evaluator::parse(json.toVariant(), m_context)->evaluate(); });
        QCOMPARE(fromJson, fromVariant);
    }
};

TELVARION_TEST(ConditionFormsTest)
#include "ConditionFormsTest.moc"
