#include "FakeDBusService.h"
#include "SendPageFixture.h"
#include "TestRegistry.h"

#include <QTest>

/**
 * The Send goes out with what the page shows: a text typed into a field and not confirmed is stored first, as
 * the sign-out and the program's end store it, or the Send stops with the field's rule on the field.
 */
class TypedTextSendTest : public QObject
{
    Q_OBJECT

    /** The stored answer of the component of question 101 as its text. */
    static QString storedText(SendPage::Fixture &fixture, int componentId)
    {
        const boost::optional<ComponentItem> item = fixture.storage()->getComponentItem(5, 1, 0, componentId);
        return item && item->answer ? item->answer->stringAnswer() : QStringLiteral("(none)");
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void whatAFieldShowsIsSentOrTheSendStops_data()
    {
        QTest::addColumn<int>("componentId");
        QTest::addColumn<QString>("typed");
        // Digits only, as the field's rule; no rule when empty.
        QTest::addColumn<QString>("rule");
        // What the body sends for the component; undefined when the Send must stop.
        QTest::addColumn<QJsonValue>("sent");

        QTest::newRow("a text typed, its check mark not tapped")
            << 11 << QStringLiteral("typed, not confirmed") << QString() << QJsonValue(QStringLiteral("typed, not confirmed"));
        QTest::newRow("a whole number typed") << 16 << QStringLiteral("42") << QString() << QJsonValue(42);
        QTest::newRow("a text cleared") << 11 << QString() << QString() << QJsonValue(QJsonValue::Null);
        QTest::newRow("a text its rule accepts")
            << 11 << QStringLiteral("7") << QStringLiteral("Только цифры") << QJsonValue(QStringLiteral("7"));
        QTest::newRow("a text its rule refuses")
            << 11 << QStringLiteral("abc") << QStringLiteral("Только цифры") << QJsonValue(QJsonValue::Undefined);
    }

    void whatAFieldShowsIsSentOrTheSendStops()
    {
        QFETCH(int, componentId);
        QFETCH(QString, typed);
        QFETCH(QString, rule);
        QFETCH(QJsonValue, sent);
        SendPage::Fixture fixture(ChainManagerFixture::managerContent());
        // The answer stored before: what the old road sent.
        QVERIFY(fixture.type(1, 101, componentId, componentId == 16 ? QStringLiteral("5") : QStringLiteral("1")));
        BaseComponentViewModel *field = fixture.shown(componentId);
        QVERIFY(field);
        const QString storedBefore = storedText(fixture, componentId);
        if (!rule.isEmpty()) {
            ComponentItem item = field->componentItem();
            item.validation = ValidationItem(ValidationType(ValidationType::Regexp), QStringLiteral("^[0-9]+$"), rule,
                                             QString());
            field->setComponentItem(item);
        }
        // Typed, as the page's field does, without its check mark.
        field->setProperty("answerLiveData", typed);
        const int requestsBefore = fixture.bodies().size();

        if (sent.isUndefined()) {
            fixture.model.sendAnswers();
            QCOMPARE(field->property("showErrorLiveData").toString(), rule);
            QCOMPARE(fixture.parts.events.filter(QStringLiteral("Ответы не отправлены")).size(), 1);
            QCOMPARE(fixture.parts.events.filter(QStringLiteral("Данные успешно отправлены")).size(), 0);
            // The answer stored stays, nothing goes out, and the execution is not left for the queue.
            QCOMPARE(storedText(fixture, componentId), storedBefore);
            QTest::qWait(200);
            QCOMPARE(fixture.bodies().size(), requestsBefore);
            QVERIFY(fixture.storage()->getExecutionsReadyToSend().isEmpty());
            return;
        }
        const QJsonObject body = fixture.screenBody();
        QCOMPARE(SendPage::answerIn(body, componentId), sent);
        QVERIFY(QTest::qWaitFor(
            [&] { return fixture.parts.events.filter(QStringLiteral("Данные успешно отправлены")).size() == 1; }, 20000));
        // Stored before the body was built: what the queue would send later is the same, and nothing is left to store.
        QCOMPARE(storedText(fixture, componentId), typed);
        QCOMPARE(SendPage::answerIn(fixture.queueBody(), componentId), sent);
        QVERIFY(fixture.components.saveTypedAnswers());
        QCOMPARE(fixture.bodies().size(), requestsBefore + 2);
    }
};

TELVARION_TEST(TypedTextSendTest)

#include "TypedTextSendTest.moc"
