#pragma once

#include "EventWait.h"
#include "KeptReplyRoads.h"
#include "MessageCatcher.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(ReplyRoad)

inline QStringList errorsOf(const QStringList &messages)
{
    return messages.filter(QRegularExpression(QStringLiteral("^error: ")));
}

/** The rows of the roads: a usable reply, and each reply that names nothing or something else. */
inline void addReplyRows(const QList<ReplyRoad> &roads)
{
    QTest::addColumn<ReplyRoad>("road");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");

    const QString unreadable = QStringLiteral("Ответ сервера не удалось прочитать.");
    for (const ReplyRoad &road : roads) {
        const QByteArray name = road.name();
        QTest::newRow(name + ": usable") << road << road.usable << QString();
        QTest::newRow(name + ": {}") << road << QByteArray("{}") << road.failure;
        QTest::newRow(name + ": empty") << road << QByteArray() << road.failure;
        QTest::newRow(name + ": []") << road << QByteArray("[]") << (road.emptyListAnswers ? road.emptyListTold : road.failure);
        QTest::newRow(name + ": null") << road << QByteArray("null") << (road.ownText ? road.failure : unreadable);
        QTest::newRow(name + ": identity of the wrong type") << road << road.identityOfTheWrongType
                                                              << road.failure;
        QTest::newRow(name + ": identity 0") << road << road.identityZero << road.failure;
        QTest::newRow(name + ": identity -1") << road << road.identityNegative << road.failure;
        for (const auto &refused : road.alsoRefused)
            QTest::newRow(name + ": " + refused.first) << road << refused.second << road.failure;
    }
}

/**
 * Presses the scene's page, its server's answers set, and checks the outcome: with refused false a success
 * and no error; else one error, holding failure when it is not empty, and the page, the tables and the
 * settings as they were.
 */
inline void pressAndCheck(ReplyRoadScene &scene, const ReplyRoad &road, bool refused, const QString &failure)
{
    const int asked = scene.server().requests(road.method, road.path).size();
    const int shown = scene.messages().size();
    const QString tables = ReplyRoadSnapshots::database();
    const QByteArray settings = ReplyRoadSnapshots::file(scene.settingsFile());
    const QString page = scene.page();

    scene.press();
    // A page may ask twice for a usable reply (a list and its completed part): the row waits for the first.
    TRY_VERIFY(scene.server().requests(road.method, road.path).size() > asked);
    if (!refused) {
        TRY_VERIFY2(scene.successes() > 0, qPrintable(scene.messages().join(QLatin1Char('\n'))));
        QCOMPARE(errorsOf(scene.messages().mid(shown)), QStringList());
        return;
    }
    // A reply taken as done shows no error at all: the wait ends as soon as an error is shown.
    const bool toldAnError =
        QTest::qWaitFor([&] { return !errorsOf(scene.messages().mid(shown)).isEmpty(); }, EventWait::limitMs);
    QVERIFY2(toldAnError, "no error shown");
    // Whatever the reply set going has run by now: the error is the end of it.
    QCoreApplication::processEvents();
    const QStringList errors = errorsOf(scene.messages().mid(shown));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(failure), qPrintable(errors.first()));
    QCOMPARE(scene.successes(), 0);
    QCOMPARE(scene.page(), page);
    QCOMPARE(ReplyRoadSnapshots::database(), tables);
    QCOMPARE(ReplyRoadSnapshots::file(scene.settingsFile()), settings);
}

/** Presses the row's page with its reply and checks what the page, the tables and the settings show. */
inline void checkReplyRow()
{
    QFETCH(ReplyRoad, road);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    MessageCatcher quiet;
    const std::unique_ptr<ReplyRoadScene> scene = road.scene();
    QVERIFY(scene->isPrepared());
    scene->server().setReply(road.method, road.path, 200, scene->reply(body), scene->replyHeaders(body));
    pressAndCheck(*scene, road, !failure.isEmpty(), failure);
}
