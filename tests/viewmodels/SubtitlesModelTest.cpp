/*
 * Checks the list model that gives subtitle lines to a view: its role numbers and names, the
 * colour derived from the answer written in a line's text, and the reset sent on every replacement
 * of the lines. Lines go in through setSubtitles() and are read back by role, as a view would read
 * them.
 */
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include "viewmodels/lists/SubtitlesModel.h"

#include <QSignalSpy>
#include <QTest>

using MetaCall::column;
using MetaCall::role;

class SubtitlesModelTest : public QObject
{
    Q_OBJECT

private slots:
    void rolesFollowTheFirstUserRole()
    {
        // Qt::UserRole is 256, so the model's own roles run from 257 to 261, and the inherited
        // display role stays available beside them.
        SubtitlesModel model;
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(roles.value(257), QByteArray("number"));
        QCOMPARE(roles.value(258), QByteArray("startTime"));
        QCOMPARE(roles.value(259), QByteArray("endTime"));
        QCOMPARE(roles.value(260), QByteArray("subtitleText"));
        QCOMPARE(roles.value(261), QByteArray("subtitleColor"));
        QCOMPARE(roles.value(Qt::DisplayRole), QByteArray("display"));
    }

    void linesAreColouredByTheirAnswer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");

        QTest::newRow("no answer") << QStringLiteral("Вопрос без ответа") << QStringLiteral("#FA8C16");
        // What follows "Ответ:" is compared without its outer blanks and without regard to case,
        // so "  дА " counts as "Да" and gives green.
        QTest::newRow("yes in any case, with blanks") << QStringLiteral("Есть план? Ответ:  дА ")
                                                      << QStringLiteral("#7ADF4B");
        QTest::newRow("no") << QStringLiteral("Ответ: НЕТ") << QStringLiteral("#EF4C4C");
        QTest::newRow("not applicable") << QStringLiteral("Ответ: не применимо") << QStringLiteral("#8A8A8A");
        QTest::newRow("another answer") << QStringLiteral("Ответ: возможно") << QStringLiteral("#FA8C16");
        QTest::newRow("nothing after the key") << QStringLiteral("Ответ:") << QStringLiteral("#FA8C16");
        QTest::newRow("lower-case key is not the key") << QStringLiteral("ответ: Да") << QStringLiteral("#FA8C16");
        // The answer is the whole rest after the first key, here "Да Ответ: Нет". That matches no
        // known answer, so the line gets the same colour as one without an answer.
        QTest::newRow("the first key counts") << QStringLiteral("Ответ: Да Ответ: Нет") << QStringLiteral("#FA8C16");
        QTest::newRow("text before the key is ignored") << QStringLiteral("Нет. Ответ: Да") << QStringLiteral("#7ADF4B");
    }

    void linesAreColouredByTheirAnswer()
    {
        QFETCH(QString, text);
        QFETCH(QString, color);
        SubtitlesModel model;
        model.setSubtitles({SubtitleItem(1, QStringLiteral("00:00:01"), QStringLiteral("00:00:02"), text)});
        QCOMPARE(role(&model, 0, "subtitleColor").toString(), color);
    }

    void everySetResetsTheRows()
    {
        SubtitlesModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        const QList<SubtitleItem> lines{SubtitleItem(1, QStringLiteral("00:00:01"), QStringLiteral("00:00:04"),
                                                     QStringLiteral("a")),
                                        SubtitleItem(2, QStringLiteral("00:00:05"), QStringLiteral("00:00:06"),
                                                     QStringLiteral("b\nc"))};
        model.setSubtitles(lines);
        QCOMPARE(column(&model, "number"), (QVariantList{1, 2}));
        QCOMPARE(column(&model, "endTime"), (QVariantList{"00:00:04", "00:00:06"}));
        QCOMPARE(column(&model, "subtitleText"), (QVariantList{"a", "b\nc"}));
        // Setting identical lines again still resets the model, which brings the count to two; the
        // rows are replaced, not appended.
        model.setSubtitles(lines);
        QCOMPARE(resets.count(), 2);
        QCOMPARE(model.rowCount(), 2);
        // The list is flat: a row used as a parent has no children.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        // An empty list also resets the model, so views drop the old rows.
        model.setSubtitles({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(resets.count(), 3);
    }

    void anUnknownRoleGivesNothing()
    {
        SubtitlesModel model;
        model.setSubtitles({SubtitleItem(1, QString(), QString(), QStringLiteral("a"))});
        // The catcher has to exist before data() is called, or the warning would go by unseen.
        MessageCatcher catcher;
        // 262 is one past the last role, so the answer is an invalid QVariant along with a
        // warning.
        QVERIFY(!model.data(model.index(0, 0), 262).isValid());
        QVERIFY(catcher.contains(QStringLiteral("Invalid role: 262")));
        // Row 1 does not exist in a model of one line, so even a known role gives an invalid
        // value.
        QVERIFY(!model.data(model.index(1, 0), 257).isValid());
    }
};

TELVARION_TEST(SubtitlesModelTest)
#include "SubtitlesModelTest.moc"
