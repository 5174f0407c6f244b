#include "ActivityStep.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "SendPageFixture.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

/** Where the page's field stands and where its Send goes: own task 5, or an activity's step. */
struct Road
{
    int executionId = 5;
    int chainId = 1;
    QString path = SendPage::kAnswersPath;
    QString guid;
    int standardEntityId = 0;
};

/**
 * A form of activity step "t1" whose one question holds a text (11) and a whole number (16), stored and opened
 * on the page over own task 5, its chain shown; the step's server takes its answers.
 */
Road openActivity(SendPage::Fixture &fixture)
{
    const boost::optional<ServerVaskReserveData> reply =
        ActivityStep::reply(fixture, QStringLiteral("document"), QStringLiteral("t1@@form"), [](QJsonObject &json) {
            const QJsonArray fields{QJsonObject{{"id", 11}, {"type", "text"}, {"position", 1}, {"header", "Адрес"}},
                                    QJsonObject{{"id", 16}, {"type", "int"}, {"position", 2}, {"header", "Этажей"}}};
            const QJsonObject question{{"id", 20}, {"title", "Сведения"}, {"position", 1}, {"question_components", fields}};
            json.insert(QStringLiteral("question_chains"),
                        QJsonArray{QJsonObject{{"id", 50}, {"name", "Заявитель"}, {"stage_id", 2}, {"position", 1},
                                               {"questions", QJsonArray{question}}}});
            for (const char *key : {"selected_chains", "read_only_answers", "prefilled_components",
                                    "project_component_params", "selected_component_params"})
                json.remove(QLatin1String(key));
        });
    if (!reply)
        return Road{-1};
    Road road;
    road.executionId = ActivityStep::storeAndOpen(fixture, fixture.model, *reply);
    road.chainId = 50;
    road.path = ActivityStep::kStepPath;
    road.guid = reply->guid;
    road.standardEntityId = reply->standardEntityId;
    fixture.showChain(0);
    TestHttpServer::Reply accepted;
    accepted.body = R"({"appeal_id":"ap"})";
    fixture.server().setReply(QStringLiteral("PUT"), road.path, accepted);
    return road;
}

} // namespace

/**
 * The Send goes out with what the page shows, on the screen's Send of an own task as on an activity's: a text
 * typed into a field and not confirmed is stored first, as the sign-out and the program's end store it, or the
 * Send stops with the field's rule on the field.
 */
class TypedTextSendTest : public QObject
{
    Q_OBJECT

    /** The stored answer of the component of the road's first question as its text. */
    static QString storedText(SendPage::Fixture &fixture, const Road &road, int componentId)
    {
        const boost::optional<ComponentItem> item =
            fixture.storage()->getComponentItem(road.executionId, road.chainId, 0, componentId);
        return item && item->answer ? item->answer->stringAnswer() : QStringLiteral("(none)");
    }

    /** The road's Send, as its button does. */
    static void send(SendPage::Fixture &fixture, const Road &road)
    {
        if (road.guid.isEmpty())
            fixture.model.sendAnswers();
        else
            fixture.model.sendSeparateVaskTaskAnswers(road.executionId, road.guid, false, road.standardEntityId);
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void whatAFieldShowsIsSentOrTheSendStops_data()
    {
        QTest::addColumn<bool>("activity");
        QTest::addColumn<int>("componentId");
        QTest::addColumn<QString>("typed");
        // Digits only, as the field's rule; no rule when empty.
        QTest::addColumn<QString>("rule");
        // What the body sends for the component; undefined when the Send must stop.
        QTest::addColumn<QJsonValue>("sent");

        for (const bool activity : {false, true}) {
            const QString road = activity ? QStringLiteral("an activity's Send: ") : QStringLiteral("the screen's Send: ");
            QTest::newRow(qPrintable(road + QStringLiteral("a text typed, its check mark not tapped")))
                << activity << 11 << QStringLiteral("typed, not confirmed") << QString()
                << QJsonValue(QStringLiteral("typed, not confirmed"));
            QTest::newRow(qPrintable(road + QStringLiteral("a whole number typed")))
                << activity << 16 << QStringLiteral("42") << QString() << QJsonValue(42);
            QTest::newRow(qPrintable(road + QStringLiteral("a text cleared")))
                << activity << 11 << QString() << QString() << QJsonValue(QJsonValue::Null);
            QTest::newRow(qPrintable(road + QStringLiteral("a text its rule accepts")))
                << activity << 11 << QStringLiteral("7") << QStringLiteral("Только цифры") << QJsonValue(QStringLiteral("7"));
            QTest::newRow(qPrintable(road + QStringLiteral("a text its rule refuses")))
                << activity << 11 << QStringLiteral("abc") << QStringLiteral("Только цифры")
                << QJsonValue(QJsonValue::Undefined);
        }
    }

    void whatAFieldShowsIsSentOrTheSendStops()
    {
        QFETCH(bool, activity);
        QFETCH(int, componentId);
        QFETCH(QString, typed);
        QFETCH(QString, rule);
        QFETCH(QJsonValue, sent);
        SendPage::Fixture fixture(ChainManagerFixture::managerContent());
        const Road road = activity ? openActivity(fixture) : Road();
        QVERIFY(road.executionId != -1);
        // The answer stored before: what the old road sent.
        QVERIFY(fixture.shown(componentId));
        fixture.typeAndSave(fixture.shown(componentId), componentId == 16 ? QStringLiteral("5") : QStringLiteral("1"));
        BaseComponentViewModel *field = fixture.shown(componentId);
        QVERIFY(field);
        const QString storedBefore = storedText(fixture, road, componentId);
        QCOMPARE(storedBefore, componentId == 16 ? QStringLiteral("5") : QStringLiteral("1"));
        if (!rule.isEmpty()) {
            ComponentItem item = field->componentItem();
            item.validation = ValidationItem(ValidationType(ValidationType::Regexp), QStringLiteral("^[0-9]+$"), rule,
                                             QString());
            field->setComponentItem(item);
        }
        // Typed, as the page's field does, without its check mark.
        field->setProperty("answerLiveData", typed);
        const int requestsBefore = fixture.bodies(road.path).size();
        QSignalSpy succeeded(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);

        if (sent.isUndefined()) {
            send(fixture, road);
            QCOMPARE(field->property("showErrorLiveData").toString(), rule);
            QCOMPARE(fixture.parts.events.filter(QStringLiteral("Ответы не отправлены")).size(), 1);
            QCOMPARE(fixture.parts.events.filter(QStringLiteral("Данные успешно отправлены")).size(), 0);
            // The answer stored stays, nothing goes out, and the execution is not left for the queue.
            QCOMPARE(storedText(fixture, road, componentId), storedBefore);
            QTest::qWait(200);
            QCOMPARE(succeeded.count(), 0);
            QCOMPARE(fixture.bodies(road.path).size(), requestsBefore);
            QVERIFY(fixture.storage()->getExecutionsReadyToSend().isEmpty());
            return;
        }
        const int before = fixture.bodies(road.path).size();
        send(fixture, road);
        const QJsonObject body = fixture.nextBody(before, road.path);
        QCOMPARE(SendPage::answerIn(body, componentId), sent);
        QVERIFY(QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs));
        if (!activity)
            QCOMPARE(fixture.parts.events.filter(QStringLiteral("Данные успешно отправлены")).size(), 1);
        // Stored before the body was built: what the queue would send later is the same, and nothing is left to store.
        QCOMPARE(storedText(fixture, road, componentId), typed);
        QCOMPARE(SendPage::answerIn(fixture.queueBody(road.executionId, road.path), componentId), sent);
        QVERIFY(fixture.components.saveTypedAnswers().isEmpty());
        QCOMPARE(fixture.bodies(road.path).size(), requestsBefore + 2);
    }
};

TELVARION_TEST(TypedTextSendTest)

#include "TypedTextSendTest.moc"
