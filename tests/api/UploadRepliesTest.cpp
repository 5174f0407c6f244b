/*
 * Checks how an attachment reply is decoded from JSON and how the decoded value becomes an
 * attachment item. Each data row pairs a JSON body with the whole value expected from it, and the
 * test slot parses the body and compares the two. In these rows a key that is missing or has an
 * unsuitable type leaves its own field at the default, while the other fields are still read.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/documents/ServerAttachmentData.h"

#include <QTest>

Q_DECLARE_METATYPE(ServerAttachmentData)

class UploadRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEachKeyOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ServerAttachmentData>("expected");

        const QString url = QStringLiteral("https://h/f.jpg");
        QTest::newRow("full") << QByteArray("{\"id\":17,\"url\":\"https://h/f.jpg\",\"size\":52344}")
                              << ServerAttachmentData(17, url, 52344);
        QTest::newRow("empty") << QByteArray("{}") << ServerAttachmentData();
        // The text "17" is not converted to a number: the id falls back to 0, and the url of the
        // same body is still taken.
        QTest::newRow("id as text") << QByteArray("{\"id\":\"17\",\"url\":\"https://h/f.jpg\"}")
                                    << ServerAttachmentData(0, url, 0);
        QTest::newRow("null url") << QByteArray(R"({"id":17,"url":null})") << ServerAttachmentData(17, QString(), 0);
        // 3000000000 is above 2147483647, so a size that passed through a 32-bit int anywhere
        // would fail here.
        QTest::newRow("size of 3 GB") << QByteArray(R"({"id":1,"size":3000000000})")
                                      << ServerAttachmentData(1, QString(), Q_INT64_C(3000000000));
        // Up to 2^53 a double holds each whole number exactly, so a size read by way of a double
        // must still come back unchanged.
        QTest::newRow("size of 2^53") << QByteArray(R"({"id":1,"size":9007199254740992})")
                                      << ServerAttachmentData(1, QString(), Q_INT64_C(9007199254740992));
        // A fraction is not cut to 1: a size that is not whole counts as unreadable and gives 0.
        QTest::newRow("fractional size") << QByteArray(R"({"id":1,"size":1.5})")
                                         << ServerAttachmentData(1, QString(), 0);
        QTest::newRow("size as text") << QByteArray(R"({"id":1,"size":"2048"})")
                                      << ServerAttachmentData(1, QString(), 0);
        QTest::newRow("size as bool") << QByteArray(R"({"id":1,"size":true})") << ServerAttachmentData(1, QString(), 0);
        // 1e19 exceeds the signed 64-bit maximum of about 9.22e18, so the result must be 0 and not
        // a wrapped or clamped number.
        QTest::newRow("size beyond 64 bits") << QByteArray(R"({"id":1,"size":1e19})")
                                             << ServerAttachmentData(1, QString(), 0);
    }

    void readsEachKeyOnItsOwn()
    {
        QFETCH(QByteArray, json);
        QFETCH(ServerAttachmentData, expected);
        const ServerAttachmentData reply = ServerAttachmentData::fromJson(replyObject(json));
        QCOMPARE(reply, expected);
    }

    void attachmentItemTakesOnlyAddressIdAndSize()
    {
        const AttachmentItem item =
            makeAttachmentItem(ServerAttachmentData(17, QStringLiteral("https://h/f.jpg"), 52344));
        AttachmentItem expected;
        expected.fileUrl = QStringLiteral("https://h/f.jpg");
        expected.serverId = 17;
        expected.setSize(52344);
        QCOMPARE(item, expected);
        // The address goes to fileUrl only, and the server's 17 to serverId only; the item's own
        // id stays 0.
        QVERIFY(item.serverUrl.isEmpty());
        QCOMPARE(item.id, 0);
    }
};

TELVARION_TEST(UploadRepliesTest)
#include "UploadRepliesTest.moc"
