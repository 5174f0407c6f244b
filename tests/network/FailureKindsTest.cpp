#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "network/JsonNetworkManager.h"
#include "network/NetworkFailure.h"
#include "network/ReplySizeLimit.h"
#include "network/RestReplies.h"
#include "storage/settings/SignInSession.h"

#include <QMetaEnum>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

#include <functional>
#include <type_traits>

namespace {

const QString kPath = QStringLiteral("/api/v1/executions/6/answers");

/** Takes a connection, reads its head, and ends it unanswered: closed, or reset. */
class Hangup : public QObject
{
public:
    explicit Hangup(bool reset)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this, reset] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, reset] {
                socket->readAll();
                if (reset) {
                    // A zero linger turns the close into a reset, as a link that goes mid-request gives.
                    const linger abrupt{1, 0};
                    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abrupt,
                                 sizeof abrupt);
                }
                socket->close();
                socket->deleteLater();
            });
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

/** A port nothing listens on. */
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

struct Row
{
    QString name;
    NetworkFailure::Cause cause;
    NetworkFailure::Kind kind;
};

/** Every failure the transport reports, by the way it is driven, with the cause and kind it must carry. */
QList<Row> rows()
{
    using F = NetworkFailure;
    return {
        {QStringLiteral("a reset link"), F::ConnectionLost, F::Mendable},
        {QStringLiteral("a link closed mid-request"), F::ConnectionLost, F::Mendable},
        {QStringLiteral("a refused connection"), F::Unreachable, F::Mendable},
        {QStringLiteral("a stall"), F::Stalled, F::Mendable},
        {QStringLiteral("a redirect of the POST"), F::Redirected, F::Mendable},
        {QStringLiteral("a reply past the size limit"), F::TooLarge, F::Mendable},
        {QStringLiteral("a success that is not JSON"), F::Unreadable, F::Mendable},
        {QStringLiteral("500"), F::ServerFault, F::Mendable},
        {QStringLiteral("503"), F::ServerFault, F::Mendable},
        {QStringLiteral("429"), F::TooManyRequests, F::Mendable},
        {QStringLiteral("401"), F::AuthenticationRequired, F::Mendable},
        {QStringLiteral("408"), F::RequestTimeout, F::Mendable},
        {QStringLiteral("403"), F::ClientRefusal, F::Refused},
        {QStringLiteral("404"), F::ClientRefusal, F::Refused},
        {QStringLiteral("409"), F::ClientRefusal, F::Refused},
        {QStringLiteral("410"), F::ClientRefusal, F::Refused},
        {QStringLiteral("422"), F::ClientRefusal, F::Refused},
        {QStringLiteral("a reply without success"), F::NotConfirmed, F::Refused},
        {QStringLiteral("the sign-in ended"), F::AccountChanged, F::Mendable},
        {QStringLiteral("an untrusted certificate"), F::Other, F::Mendable},
    };
}

} // namespace

/**
 * The one rule of what a later try can mend: every failure the transport reports, driven on loopback as it
 * happens, reaches the error callback with its cause and kind beside the text.
 */
class FailureKindsTest : public QObject
{
    Q_OBJECT

private slots:
    void aFailureCarriesItsKind_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<int>("kind");
        for (const Row &row : rows())
            QTest::newRow(qPrintable(row.name)) << int(row.cause) << int(row.kind);
    }

    void aFailureCarriesItsKind()
    {
        QFETCH(int, cause);
        QFETCH(int, kind);
        const QString name = QString::fromUtf8(QTest::currentDataTag());
        PlatformTransport<JsonNetworkManager> transport;
        SignInSession session;
        transport.manager.setSession(&session);
        MessageCatcher quiet;
        QString base = transport.server.baseUrl();
        std::unique_ptr<Hangup> hangup;
        std::unique_ptr<TestHttpServer> tls;
        JsonOutcome outcome;
        JsonSuccessCallback success = outcome.onSuccess();

        const bool byStatus = name.at(0).isDigit();
        if (byStatus) {
            transport.server.setReply(QStringLiteral("POST"), kPath, name.toInt(), R"({"errors":[{"type":"x"}]})");
        } else if (name == QLatin1String("a reset link") || name == QLatin1String("a link closed mid-request")) {
            hangup = std::make_unique<Hangup>(name == QLatin1String("a reset link"));
            base = hangup->baseUrl();
        } else if (name == QLatin1String("a refused connection")) {
            base = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
        } else if (name == QLatin1String("a stall") || name == QLatin1String("the sign-in ended")) {
            TestHttpServer::Reply held;
            held.body = "{\"success\":true}";
            held.held = true;
            transport.server.setReply(QStringLiteral("POST"), kPath, held);
            if (name == QLatin1String("a stall"))
                transport.manager.setReplyTimeoutMs(200);
        } else if (name == QLatin1String("a redirect of the POST")) {
            transport.server.setReply(QStringLiteral("POST"), kPath, 302, {},
                                      {{"Location", transport.server.url(QStringLiteral("/elsewhere")).toUtf8()}});
        } else if (name == QLatin1String("a reply past the size limit")) {
            TestHttpServer::Reply huge;
            huge.body = QByteArray(1024 * 1024, ' ');
            huge.repeat = ReplySizeLimit::maxJsonReplyBytes / huge.body.size() + 2;
            transport.server.setReply(QStringLiteral("POST"), kPath, huge);
        } else if (name == QLatin1String("a success that is not JSON")) {
            transport.server.setReply(QStringLiteral("POST"), kPath, 200, "<html>portal</html>");
        } else if (name == QLatin1String("a reply without success")) {
            transport.server.setReply(QStringLiteral("POST"), kPath, 200, R"({"success":false})");
            success = RestReplies::confirmedReply([&outcome] { ++outcome.successes; }, outcome.onError());
        } else if (name == QLatin1String("an untrusted certificate")) {
            tls = std::make_unique<TestHttpServer>(TestHttpServer::Mode::Tls);
            base = tls->baseUrl();
        } else {
            QFAIL("a row without a way to drive it");
        }

        transport.manager.send(base, kPath, success, outcome.onError(), JsonNetworkManager::POST,
                               {{QStringLiteral("question_chains"), QVariantList()}});
        if (name == QLatin1String("the sign-in ended")) {
            // The request is on its way when the sign-in ends.
            QTest::qWait(200);
            session.renew();
        }
        QVERIFY(settlesOnce(outcome));
        transport.server.releaseHeld();

        QCOMPARE(outcome.errors, 1);
        QVERIFY(!outcome.failure.text.isEmpty());
        QCOMPARE(outcome.message, outcome.failure.text);
        QCOMPARE(int(outcome.failure.cause), cause);
        QCOMPARE(int(outcome.failure.kind()), kind);
        if (byStatus)
            QCOMPARE(outcome.failure.status, name.toInt());
    }

    // A cause the transport can report and the table above never drives would reach the queue untested.
    void everyCauseTheTransportReportsHasARow()
    {
        // Not made on loopback: Qt reports an unknown network error only for a network session the device itself
        // lost; a busy upload group and a part of the phone failing (a player) are no transport's. The phone's own
        // failures have their rows in the queue's table (QueueFailureKindsTest::everyFailureOfThePhonesOwnHasARow),
        // and a newer copy the ask before a send finds in the sending roads' (SendAsksFirstTest).
        QSet<int> driven{NetworkFailure::NoConnection, NetworkFailure::Busy, NetworkFailure::DeviceFault};
        for (const Row &row : rows())
            driven.insert(row.cause);
        const QMetaEnum all = QMetaEnum::fromType<NetworkFailure::Cause>();
        for (int index = 0; index < all.keyCount(); ++index) {
            const NetworkFailure::Kind kind = NetworkFailure::kindOf(NetworkFailure::Cause(all.value(index)));
            if (kind == NetworkFailure::ForInspector || kind == NetworkFailure::NewerCopy)
                driven.insert(all.value(index));
        }
        const QMetaEnum causes = QMetaEnum::fromType<NetworkFailure::Cause>();
        QStringList missing;
        for (int index = 0; index < causes.keyCount(); ++index) {
            if (!driven.contains(causes.value(index)))
                missing << QString::fromLatin1(causes.key(index));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no row for: ") + missing.join(QStringLiteral(", "))));
    }

    // No failure is made of a text alone: whoever makes one names its cause, and the cause decides the kind.
    void aFailureIsNeverMadeOfABareText()
    {
        static_assert(!std::is_convertible<QString, NetworkFailure>::value, "a bare text would get a default kind");
        static_assert(!std::is_constructible<NetworkFailure, QString>::value, "a bare text would get a default kind");
        const ErrorCallback callback = [](const NetworkFailure &failure) {
            QCOMPARE(failure.kind(), NetworkFailure::ForInspector);
            QCOMPARE(failure.text, QStringLiteral("Файл не найден"));
        };
        callback(NetworkFailure(QStringLiteral("Файл не найден"), NetworkFailure::FileMissing));
        QString read;
        const ErrorCallback words = [&read](const QString &text) { read = text; };
        words(NetworkFailure(QStringLiteral("отказ"), NetworkFailure::ClientRefusal, 409));
        QCOMPARE(read, QStringLiteral("отказ"));
    }
};

TELVARION_TEST(FailureKindsTest)
#include "FailureKindsTest.moc"
