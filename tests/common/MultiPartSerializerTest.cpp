/*
 * Checks turning a QHttpMultiPart into the bytes that would be sent, with a fake network manager
 * and a reply that carries no data. serializeMultiPart hands the multipart to the manager, which
 * keeps the body of its latest request only. The tests build their input with textMultiPart and
 * look at the returned bytes and at what the manager holds.
 */
#include "TestRegistry.h"

#include "common/multipart/FakeReply.h"
#include "common/multipart/MultiPartSerializer.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <memory>

namespace {

// A multipart of text parts, each named by its key; the caller owns it.
QHttpMultiPart *textMultiPart(const QList<QPair<QByteArray, QByteArray>> &fields)
{
    // Created without a parent, so no QObject deletes it; the tests put the result into a
    // unique_ptr.
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(QString::fromLatin1(field.first)));
        part.setBody(field.second);
        multiPart->append(part);
    }
    return multiPart;
}

} // namespace

class MultiPartSerializerTest : public QObject
{
    Q_OBJECT

private slots:
    void bodyHoldsThePartsAndTheBoundary()
    {
        const auto manager = createFakeNetworkAccessManager();
        std::unique_ptr<QHttpMultiPart> multiPart(textMultiPart({{"a", "v"}}));

        const QByteArray body = serializeMultiPart(manager, multiPart.get());
        // The empty line ends the part's headers, and the value follows it directly.
        QVERIFY(body.contains("Content-Disposition: form-data; name=\"a\"\r\n\r\nv\r\n"));
        QVERIFY(body.startsWith("--" + multiPart->boundary() + "\r\n"));
        // The closing boundary differs from the opening one by the two dashes after it.
        QVERIFY(body.endsWith("--" + multiPart->boundary() + "--\r\n"));
    }

    void secondPostReplacesTheBody()
    {
        const auto manager = createFakeNetworkAccessManager();
        std::unique_ptr<QHttpMultiPart> first(textMultiPart({{"a", "first value"}}));
        std::unique_ptr<QHttpMultiPart> second(textMultiPart({{"b", "second value"}}));

        serializeMultiPart(manager, first.get());
        const QByteArray body = serializeMultiPart(manager, second.get());
        // The body is replaced and not appended to, so one manager can serve several multiparts in
        // turn.
        QCOMPARE(manager->body(), body);
        QVERIFY(body.contains("second value"));
        QVERIFY(!body.contains("first value"));
    }

    void replyYieldsNoBytes()
    {
        FakeReply reply(QNetworkRequest(QUrl(QStringLiteral("http://multipart.invalid/"))), nullptr);
        QVERIFY(reply.isOpen());
        QCOMPARE(reply.readAll(), QByteArray());
        reply.abort();
        // Aborting leaves no error, unlike a real reply, which would report a cancelled operation.
        QCOMPARE(reply.error(), QNetworkReply::NoError);
    }

    void requestWithoutBodyLeavesAnEmptyBody()
    {
        const auto manager = createFakeNetworkAccessManager();
        std::unique_ptr<QHttpMultiPart> multiPart(textMultiPart({{"a", "v"}}));
        // Fills the manager's body first; without this the empty body below would prove nothing.
        serializeMultiPart(manager, multiPart.get());

        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(QUrl(QStringLiteral("http://multipart.invalid/")))));
        QVERIFY(reply);
        // A GET has no body, and the manager must then drop the previous one.
        QCOMPARE(manager->body(), QByteArray());
    }
};

TELVARION_TEST(MultiPartSerializerTest)
#include "MultiPartSerializerTest.moc"
