#include "EventWait.h"
#include "FakeDBusService.h"
#include "SendPageFixture.h"
#include "TestRegistry.h"

#include "storage/database/UnsentExecutions.h"

#include <QCoreApplication>
#include <QTest>

namespace {

const int kPhotoId = 18;

/** The manager's page content with a photo component (18) on question 101 beside text A (11). */
ReserveData withPhoto()
{
    ReserveData reserve = ChainManagerFixture::managerContent();
    reserve.components << ExecutionFixture::component(kPhotoId, ComponentType::Photo, 1, 101, 20);
    return reserve;
}

/** What a reply handled while the task opens writes to the open execution. */
enum Write { TypedTextAtSignOut, CameraShot };

} // namespace

/**
 * Opening a task reads its stored answers and writes what it builds of them with nothing in between: a reply
 * already waiting when the task opens (a sign-out or a 401 that stores what was typed, a camera shot handed back)
 * is handled after the opening's write, and what it wrote stays.
 */
class OpeningTaskWritesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aWriteWaitingWhileTheTaskOpensStays_data()
    {
        QTest::addColumn<int>("write");
        QTest::newRow("the sign-out's typed text") << int(TypedTextAtSignOut);
        QTest::newRow("a camera shot handed back") << int(CameraShot);
    }

    void aWriteWaitingWhileTheTaskOpensStays()
    {
        QFETCH(int, write);
        SendPage::Fixture fixture(withPhoto());
        QVERIFY(fixture.answerA(QStringLiteral("saved before")));
        const ComponentIdItem photo = ProgressFixture::key(kPhotoId);
        QString shot;
        bool handled = false;
        if (write == TypedTextAtSignOut) {
            BaseComponentViewModel *field = fixture.shown(11);
            QVERIFY(field);
            field->setProperty("answerLiveData", QStringLiteral("typed, not saved"));
            // The sign-in ends (a sign-out, a 401) with its reply already waiting: the page stores what was typed.
            QMetaObject::invokeMethod(
                &fixture.components,
                [&fixture, &handled] {
                    fixture.components.endSession();
                    handled = true;
                },
                Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(
                &fixture.components,
                [&fixture, &photo, &shot, &handled] {
                    shot = attachMediaFile(fixture, photo, ComponentType(ComponentType::Photo), QStringLiteral("shot.jpg"));
                    handled = true;
                },
                Qt::QueuedConnection);
        }
        // The page opens the task again, as a tap on it in the list does.
        fixture.model.loadDataAndBuildChains(5, QStringLiteral("my"));
        TRY_VERIFY(handled);

        const AnsweredExecutionData stored = fixture.storage()->getExecutionAnswers(5);
        const auto row = [&stored](int componentId) {
            for (const AnsweredComponentData &component : stored.components) {
                if (component.id == componentId && component.chainId == 1)
                    return component;
            }
            return AnsweredComponentData();
        };
        if (write == TypedTextAtSignOut) {
            QCOMPARE(row(11).stringAnswer, QStringLiteral("typed, not saved"));
        } else {
            QVERIFY(!shot.isEmpty());
            QCOMPARE(row(kPhotoId).listAnswer.size(), 1);
            QCOMPARE(row(11).stringAnswer, QStringLiteral("saved before"));
        }
        // What the reply wrote is the inspector's: the execution holds it unsent.
        QVERIFY(UnsentExecutions::holdsUnsent(5));
    }
};

TELVARION_TEST(OpeningTaskWritesTest)

#include "OpeningTaskWritesTest.moc"
