/*
 * Saves one long answer three times, each time with the database made to fail in a different way,
 * and compares the message shown to the user with the text expected for that failure. Each data
 * row pairs a failure with its full text. The test sets the failure up after the page is shown,
 * saves, lifts the failure, and only then looks at the messages and the stored answer.
 */
#include "ComponentFixture.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "PageCap.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

/**
 * What the page says when the device refuses an answer follows what refused it: only a full disk asks the
 * inspector for space. The text component 11 is saved under each cause, made by the database itself.
 */
class WriteFailureTextTest : public QObject
{
    Q_OBJECT

private:
    // Travels through the data table as int, because a test column needs a type known to Qt's
    // meta-type system and this private enum is not declared to it.
    enum Cause { NoSpace, ReadOnly, Refused };

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void theTextFollowsTheCause_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("text");

        QTest::newRow("no space") << int(NoSpace)
                                  << "Ответ не сохранён: не удалось записать данные на устройство. Проверьте свободное "
                                     "место и сохраните ещё раз.";
        QTest::newRow("read-only storage")
            << int(ReadOnly)
            << "Ответ не сохранён: память устройства недоступна для записи. Перезапустите приложение и сохраните "
               "ещё раз.";
        QTest::newRow("refused by a rule of the data")
            << int(Refused)
            << "Ответ не сохранён: устройство отказалось записать изменение (answers are kept elsewhere). Сообщите "
               "об ошибке в поддержку.";
    }

    void theTextFollowsTheCause()
    {
        QFETCH(int, cause);
        QFETCH(QString, text);
        ComponentFixture fixture;
        fixture.show(ComponentFixture::numbers());
        BaseComponentViewModel *field = fixture.shown(11);
        QVERIFY(field);
        // Long enough to need new pages of the file.
        const QString typed = QString(20000, QLatin1Char('x'));
        // Declared outside the switch so that the cap outlives its case and still holds during the
        // save; the reset below ends it.
        std::unique_ptr<PageCap> cap;
        QSqlQuery query;
        switch (cause) {
        case NoSpace:
            cap = std::make_unique<PageCap>();
            QVERIFY(cap->isCapped());
            break;
        case ReadOnly:
            QVERIFY(query.exec(QStringLiteral("PRAGMA query_only = ON")));
            break;
        case Refused:
            // One trigger for UPDATE and one for INSERT, so the save is refused whether or not the
            // answer already has a row. The text given to RAISE is what the expected message
            // quotes in brackets.
            QVERIFY(query.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_answer BEFORE UPDATE ON answeredcomponentdata "
                                              "BEGIN SELECT RAISE(ABORT, 'answers are kept elsewhere'); END")));
            QVERIFY(query.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_new_answer BEFORE INSERT ON answeredcomponentdata "
                                              "BEGIN SELECT RAISE(ABORT, 'answers are kept elsewhere'); END")));
            break;
        }
        MessageCatcher quiet;
        fixture.messages.clear();
        ComponentFixture::typeAndSave(field, typed);
        QSqlQuery lift;
        // All three run whatever the cause was: IF EXISTS makes the drops harmless for rows that
        // created no trigger.
        lift.exec(QStringLiteral("PRAGMA query_only = OFF"));
        lift.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_answer"));
        lift.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_new_answer"));
        cap.reset();

        // Comparing whole lists also fails on a second message about the same save, not just on a
        // wrong text.
        QCOMPARE(fixture.messages.filter(QStringLiteral("Ответ не сохранён")), QStringList{QStringLiteral("%1: %2").arg(int(InfoConnectionsModel::ERROR)).arg(text)});
        QCOMPARE(fixture.stored(11).stringAnswer.size() == typed.size(), false);
    }
};

TELVARION_TEST(WriteFailureTextTest)
#include "WriteFailureTextTest.moc"
