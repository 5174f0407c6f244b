/*
 * Checks that both constructors of a signing request turn the server's status word into the same
 * number, and that each fills only its own identifying members. Members that belong to the other
 * kind must hold the same values as in a default request.
 */
#include "TestRegistry.h"

#include "model/tasks/documents/SignRequestItem.h"

#include <QTest>

/** A remembered signing request: its status words and the two kinds of request. */
class SignRequestItemTest : public QObject
{
    Q_OBJECT

private slots:
    void readsStatusWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("status");
        QTest::newRow("completed") << QStringLiteral("completed") << 0;
        QTest::newRow("uncompleted") << QStringLiteral("uncompleted") << 1;
        QTest::newRow("in process") << QStringLiteral("in_process") << 2;
        // 3 stands for any word not known here, including a known one in another letter case and
        // the empty text.
        QTest::newRow("capitalised") << QStringLiteral("Completed") << 3;
        QTest::newRow("empty") << QString() << 3;
    }

    void readsStatusWords()
    {
        QFETCH(QString, word);
        QFETCH(int, status);
        // The same rows go through both constructors, so the two cannot come to read the words
        // differently unnoticed.
        QCOMPARE(SignRequestItem(ComponentIdItem(1, 2, 3, 4, 5), 9, word).status, status);
        QCOMPARE(SignRequestItem(9, word, QStringLiteral("a-1"), 5).status, status);
    }

    void componentAndJournalRequests()
    {
        const ComponentIdItem key(1, 2, 3, 4, 5, QStringLiteral("s-1"));
        const SignRequestItem component(key, 9, QStringLiteral("completed"));
        QCOMPARE(component.key, key);
        QCOMPARE(component.id, 9);
        QVERIFY(component.appealId.isEmpty());
        // A component request leaves the journal members unset: an empty appeal id and -1.
        QCOMPARE(component.journalId, -1);

        const SignRequestItem journal(9, QStringLiteral("in_process"), QStringLiteral("a-1"), 5);
        // A journal request has no component, so its key is all -1 with an empty text, equal to
        // the key of a default request.
        QCOMPARE(journal.key, ComponentIdItem(-1, -1, -1, -1, -1, QString()));
        QCOMPARE(journal.appealId, QStringLiteral("a-1"));
        QCOMPARE(journal.journalId, 5);

        const SignRequestItem none;
        QCOMPARE(none.id, -1);
        // The default is the unknown status, because 0 would make an unfilled request read as
        // completed.
        QCOMPARE(none.status, 3);
        QCOMPARE(none.key, journal.key);
    }
};

TELVARION_TEST(SignRequestItemTest)
#include "SignRequestItemTest.moc"
