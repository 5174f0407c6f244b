/*
 * Checks the framing layer under a message channel: a text gets a time stamp, is gzipped, cut into
 * numbered frames, and sent again until the far side acknowledges its SHA-1. Most tests join two
 * transports back to back in TransportPair, where sending on A runs B's receiving code and the
 * acknowledgement's return inside the same call, so results can be compared straight after
 * sendMessage. Tests of resending and expiry have to let the event loop run instead. Frames built
 * directly with framesOf carry no stamp, which lets the receiving side be tested on its own.
 */
#include "EventWait.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "vks/channel/ChannelTransport.h"
#include "vks/channel/GzipCompressor.h"
#include "vks/channel/Sender.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Stands in for the clock, so stamped texts and their digests are the same on each run and can be
// written out as literals.
constexpr qint64 FixedTime = 1718000000123;

QByteArray sha1(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

ChannelSettingsData fastSettings()
{
    ChannelSettingsData settings;
    settings.resendPeriodMs = 20;
    settings.currentTimeMs = [] { return FixedTime; };
    return settings;
}

// Two transports joined back to back: A's frames reach B at once, B's acknowledgements reach A
// unless the test holds them back.
struct TransportPair
{
    // The callbacks capture this, so a pair has to stay where it was constructed. A's callback
    // uses b, which is set only by the second statement; nothing may be sent before the
    // constructor ends.
    explicit TransportPair(const ChannelSettingsData &settings = fastSettings(), int actorOfB = 7)
    {
        a = std::make_unique<ChannelTransport>(
            [this](const QByteArray &frame) {
                // Type 1 marks a message frame and the next byte is the piece index. Counting only
                // index 0 makes this the number of sendings, however many pieces a message has.
                if (frame.at(0) == char(0x01) && frame.at(1) == 0)
                    ++sendings;
                b->onFrame(frame);
            },
            nullptr, settings);
        b = std::make_unique<ChannelTransport>(
            [this](const QByteArray &frame) {
                acknowledgements.append(frame);
                // The frame is recorded before the question is asked, so acknowledgements are
                // numbered from 1 and a held back one is still available to the test.
                if (passAcknowledgement(acknowledgements.size()))
                    a->onFrame(frame);
            },
            [this](const std::string &text) { delivered.append(QByteArray::fromStdString(text)); }, settings);
        b->setActorId(actorOfB);
    }

    std::function<bool(int)> passAcknowledgement = [](int) { return true; };
    std::unique_ptr<ChannelTransport> a;
    std::unique_ptr<ChannelTransport> b;
    int sendings = 0;
    QList<QByteArray> acknowledgements;
    QList<QByteArray> delivered;
};

// The frames of `text` cut into `pieces` pieces, as a peer would send them.
QList<QByteArray> framesOf(const QByteArray &text, int pieces)
{
    const QByteArray compressed = GzipCompressor().compress(text);
    // Rounded up so that no extra piece appears: 100 bytes in 3 pieces give a chunk of 34, and 100
    // bytes need three of those. Rounding down to 33 would need a fourth. A very short stream can
    // give fewer pieces than asked: 4 bytes give a chunk of 2 and two frames.
    const int chunk = (compressed.size() + pieces - 1) / pieces;
    // The digest is taken over the plain text, not the compressed stream, because the receiver
    // checks what it has inflated.
    return Sender::cutFrames(compressed, sha1(text), chunk);
}

} // namespace

class ChannelTransportTest : public QObject
{
    Q_OBJECT

private slots:
    // A new catcher for each test and data row keeps the message counts of one from reaching the
    // next.
    void init() { m_log = std::make_unique<MessageCatcher>(); }
    void cleanup() { m_log.reset(); }

    void cutsCompressedStreamsIntoEqualPieces_data()
    {
        QTest::addColumn<int>("compressedSize");
        QTest::addColumn<QList<int>>("pieces");

        QTest::newRow("one chunk") << 60000 << QList<int>{60000};
        // The number of pieces is the size divided by the limit, rounded up; the stream is then
        // shared out evenly instead of filling the first pieces. Here 60001 needs two pieces,
        // 60001 / 2 is 30000, and the last piece takes the odd byte.
        QTest::newRow("one byte more") << 60001 << QList<int>{30000, 30001};
        QTest::newRow("one byte over two chunks") << 120001 << QList<int>{40000, 40000, 40001};
        QTest::newRow("150000") << 150000 << QList<int>{50000, 50000, 50000};
        QTest::newRow("180001") << 180001 << QList<int>{45000, 45000, 45000, 45001};
        QTest::newRow("nothing to cut") << 0 << QList<int>{};
        QList<int> full;
        for (int i = 0; i < 255; ++i)
            full.append(60000);
        QTest::newRow("255 chunks") << 255 * 60000 << full;
        // One byte more than 255 full pieces would need a 256th, and the count has a single byte
        // in the header. The result is no frames at all rather than a cut stream.
        QTest::newRow("beyond 255 pieces") << 255 * 60000 + 1 << QList<int>{};
    }

    void cutsCompressedStreamsIntoEqualPieces()
    {
        QFETCH(int, compressedSize);
        QFETCH(QList<int>, pieces);

        QByteArray compressed(compressedSize, Qt::Uninitialized);
        // The pattern repeats after 256 bytes, and the piece sizes used here are not multiples of
        // 256, so neighbouring pieces start at different values and a swap would show in the
        // joined stream.
        for (int i = 0; i < compressedSize; ++i)
            compressed[i] = char(i * 7);
        const QByteArray digest = sha1("x");
        const QList<QByteArray> frames = Sender::cutFrames(compressed, digest, 60000);

        QCOMPARE(frames.size(), pieces.size());
        QByteArray joined;
        for (int index = 0; index < frames.size(); ++index) {
            const QByteArray &frame = frames.at(index);
            // The header is 23 bytes: type 1, index from 0, count, then the 20 bytes of the
            // digest. Index and count are raw bytes, so 255 pieces end with index 254.
            QCOMPARE(frame.left(3), QByteArray::fromHex("01") + char(index) + char(frames.size()));
            QCOMPARE(frame.mid(3, 20), digest);
            QCOMPARE(frame.size() - 23, pieces.at(index));
            joined += frame.mid(23);
        }
        if (!frames.isEmpty())
            QCOMPARE(joined, compressed);
    }

    void frameCarriesDigestAndGzipStreamOfStampedText()
    {
        QList<QByteArray> frames;
        ChannelTransport transport([&frames](const QByteArray &frame) { frames.append(frame); }, nullptr,
                                   fastSettings());
        transport.sendMessage("{\n    \"type\": \"completed-execution\"\n}");

        // The stamp replaces the closing brace and leaves the rest of the text as it was,
        // including the line break before the brace. The digest covers the stamped form.
        const QByteArray stamped = "{\n    \"type\": \"completed-execution\"\n,\"t\":1718000000123}";
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().left(3), QByteArray::fromHex("010001"));
        QCOMPARE(frames.first().mid(3, 20), sha1(stamped));

        QTemporaryDir dir;
        QFile stream(dir.filePath(QStringLiteral("piece.gz")));
        QVERIFY(stream.open(QIODevice::WriteOnly));
        stream.write(frames.first().mid(23));
        // Closing flushes the buffered bytes to disk before the other process opens the file.
        stream.close();
        QProcess gzip;
        // The system's gzip tool reads the stream, so the format is proved independently of
        // GzipCompressor. The test needs that tool on the path.
        gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), stream.fileName()});
        QVERIFY(gzip.waitForFinished(5000));
        QCOMPARE(gzip.exitCode(), 0);
        QCOMPARE(gzip.readAllStandardOutput(), stamped);
    }

    void stampsTextsAsLastMember_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("delivered");

        QTest::newRow("an object") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1,"t":1718000000123})");
        QTest::newRow("an object without members") << QByteArray("{}") << QByteArray(R"({"t":1718000000123})");
        // Stamping works on the characters and does not parse JSON. Only a final brace is taken
        // off, and the comma is left out just for an object without members, so these last two
        // rows come out as text that is not valid JSON.
        QTest::newRow("an empty text") << QByteArray() << QByteArray(R"(,"t":1718000000123})");
        QTest::newRow("not an object") << QByteArray("[1]") << QByteArray(R"([1],"t":1718000000123})");
    }

    void stampsTextsAsLastMember()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, delivered);

        TransportPair pair;
        pair.a->sendMessage(text.toStdString());
        QCOMPARE(pair.delivered, QList<QByteArray>{delivered});
        // The acknowledgement has already come back within sendMessage, so no waiting is needed.
        QCOMPARE(pair.a->pendingCount(), 0);
    }

    void reassemblesPiecesInIndexOrder()
    {
        QList<QByteArray> delivered;
        QList<QByteArray> sent;
        ChannelTransport transport([&sent](const QByteArray &frame) { sent.append(frame); },
                                   [&delivered](const std::string &text) {
                                       delivered.append(QByteArray::fromStdString(text));
                                   });
        transport.setActorId(7);

        QByteArray text;
        for (int i = 0; i < 400; ++i)
            text += QByteArray::number(i * 7919 % 1000) + ',';
        const QList<QByteArray> frames = framesOf(text, 3);
        QCOMPARE(frames.size(), 3);
        const QList<QByteArray> other = framesOf("other", 1);

        transport.onFrame(frames.at(2));
        transport.onFrame(frames.at(0));
        transport.onFrame(frames.at(0)); // a repeated piece counts once
        transport.onFrame(other.at(0));  // another message completes in between
        QCOMPARE(delivered, QList<QByteArray>{"other"});
        transport.onFrame(frames.at(1));

        QCOMPARE(delivered, (QList<QByteArray>{"other", text}));
        // One acknowledgement for each completed message; single pieces are not acknowledged.
        QCOMPARE(sent.size(), 2);
        // An acknowledgement is type 0, the digest of the text and the actor id in decimal digits.
        // Without setActorId the id is -1, as the second transport shows.
        QCOMPARE(sent.at(1), QByteArray::fromHex("00") + sha1(text) + "7");

        ChannelTransport signedOut([&sent](const QByteArray &frame) { sent.append(frame); }, nullptr);
        signedOut.onFrame(other.at(0));
        QCOMPARE(sent.last(), QByteArray::fromHex("00") + sha1("other") + "-1");
    }

    void ignoresMalformedBlocks()
    {
        TransportPair pair;
        // Holding back the acknowledgement keeps one message pending on A, so a block wrongly
        // taken for its acknowledgement would lower the count.
        pair.passAcknowledgement = [](int) { return false; };
        pair.a->sendMessage("{}");
        QCOMPARE(pair.a->pendingCount(), 1);
        const QByteArray digest = pair.acknowledgements.first().mid(1, 20);
        const QByteArray valid = framesOf("valid", 1).first();
        QByteArray wrongDigest = valid;
        wrongDigest[3] = char(wrongDigest.at(3) ^ 1);

        // In order: an empty block, an unknown type, a stream cut off 6 bytes after the header, a
        // digest that does not match the text, an acknowledgement one byte short, and one for a
        // message that is not pending. Both ends get each block, and neither may deliver,
        // acknowledge or settle anything.
        const QList<QByteArray> blocks{
            {},
            QByteArray::fromHex("02") + valid.mid(1),
            valid.left(29),
            wrongDigest,
            QByteArray::fromHex("00") + digest.left(19),
            QByteArray::fromHex("00") + sha1("not pending"),
        };
        for (const QByteArray &block : blocks) {
            pair.a->onFrame(block);
            pair.b->onFrame(block);
        }
        QCOMPARE(pair.a->pendingCount(), 1);
        QCOMPARE(pair.delivered.size(), 1);
        QCOMPARE(pair.acknowledgements.size(), 1);
    }

    void resendsUntilAcknowledged_data()
    {
        QTest::addColumn<int>("passedAcknowledgement");
        QTest::addColumn<bool>("clearAfterSending");
        QTest::addColumn<int>("sendings");
        // Given up without an acknowledgement: the peer may not have it.
        QTest::addColumn<bool>("unacknowledged");

        // The limit of 10 includes the first sending. Giving up empties the pending list but keeps
        // the digest as unacknowledged, while clearing forgets the message without that mark.
        QTest::newRow("every acknowledgement lost") << 0 << false << 10 << true;
        QTest::newRow("the third let through") << 3 << false << 3 << false;
        QTest::newRow("the first let through") << 1 << false << 1 << false;
        QTest::newRow("cleared at once") << 0 << true << 1 << false;
    }

    void resendsUntilAcknowledged()
    {
        QFETCH(int, passedAcknowledgement);
        QFETCH(bool, clearAfterSending);
        QFETCH(int, sendings);
        QFETCH(bool, unacknowledged);

        TransportPair pair;
        // Numbers start at 1, so a row with 0 lets none through.
        pair.passAcknowledgement = [passedAcknowledgement](int number) { return number == passedAcknowledgement; };
        const QByteArray digest = pair.a->sendMessage(R"({"type":"participant-info"})");
        if (clearAfterSending)
            pair.a->clear();

        TRY_COMPARE(pair.a->pendingCount(), 0);
        // Five more resend periods, so that a sending after the message has left the pending list
        // would show in the count.
        QTest::qWait(100);
        QCOMPARE(pair.sendings, sendings);
        // A lost acknowledgement makes the peer handle the same text again.
        QCOMPARE(pair.delivered.size(), sendings);
        QVERIFY(!pair.a->isPending(digest));
        QCOMPARE(pair.a->isUnacknowledged(digest), unacknowledged);
        if (unacknowledged) {
            // An acknowledgement that comes after all settles it; so does a clear.
            pair.a->onFrame(pair.acknowledgements.last());
            QVERIFY(!pair.a->isUnacknowledged(digest));
        }
    }

    void digestsIdentifyMessages()
    {
        TransportPair pair;
        pair.passAcknowledgement = [](int) { return false; };
        pair.a->sendMessage("{\"a\":1}");
        pair.a->sendMessage("{\"a\":1}");
        // With the clock fixed, both texts get the same stamp and hence the same digest, so they
        // share one pending entry.
        QCOMPARE(pair.a->pendingCount(), 1);
        pair.a->sendMessage("{\"a\":2}");
        QCOMPARE(pair.a->pendingCount(), 2);

        pair.a->onFrame(pair.acknowledgements.last());
        QCOMPARE(pair.a->pendingCount(), 1);
        pair.a->clear();
    }

    void dropsIncompleteMessagesAfterTheirLifetime()
    {
        ChannelSettingsData settings;
        settings.partialMessageLifetimeMs = 50;
        QList<QByteArray> delivered;
        ChannelTransport transport(nullptr,
                                   [&delivered](const std::string &text) {
                                       delivered.append(QByteArray::fromStdString(text));
                                   },
                                   settings);
        // 20 digits repeated 40 times make 800 characters; the text has to yield three pieces
        // because frames 0 to 2 are used by index.
        const QByteArray text = QByteArray::number(Q_UINT64_C(0x9E3779B97F4A7C15)).repeated(40);
        const QList<QByteArray> frames = framesOf(text, 3);

        transport.onFrame(frames.at(0));
        transport.onFrame(frames.at(1));
        // Longer than the lifetime of 50 ms, so the first two pieces are gone when the last one
        // comes.
        QTest::qWait(80);
        transport.onFrame(frames.at(2));
        QVERIFY(delivered.isEmpty());
        QVERIFY(m_log->contains(QStringLiteral("incomplete message is dropped")));

        // The late piece started the message afresh.
        transport.onFrame(frames.at(0));
        transport.onFrame(frames.at(1));
        QCOMPARE(delivered, QList<QByteArray>{text});
    }

    void refusesStreamsInflatedBeyondTheLimit()
    {
        ChannelSettingsData settings = fastSettings();
        settings.maxInflatedSize = 20000;
        TransportPair pair(settings);
        pair.passAcknowledgement = [](int) { return false; };

        // The stamp adds 19 characters, so 19019 bytes stay under the limit of 20000, while the
        // next text inflates to 21019. The refused one is neither delivered nor acknowledged.
        pair.a->sendMessage(std::string(19000, ' '));
        QCOMPARE(pair.delivered.size(), 1);
        pair.a->sendMessage(std::string(21000, ' '));
        QCOMPARE(pair.delivered.size(), 1);
        QCOMPARE(pair.acknowledgements.size(), 1);
        pair.a->clear();

        QCOMPARE(GzipCompressor(100).decompress(GzipCompressor().compress(QByteArray(101, 'a'))), QByteArray());
        // An empty text also comes back empty, so the result alone does not tell a refused stream
        // from an empty one.
        QCOMPARE(GzipCompressor().decompress(GzipCompressor().compress(QByteArray())), QByteArray());
    }

    void doesNotSendWhatNeedsMoreThan255Pieces()
    {
        ChannelSettingsData settings = fastSettings();
        // With one byte in each piece, a compressed stream over 255 bytes cannot be numbered. The
        // fixed seed below gives the same noise on each run.
        settings.chunkSize = 1;
        TransportPair pair(settings);
        // Hex digits of a random stream shrink to about half, well over 255 bytes.
        QRandomGenerator random(42);
        QByteArray noise(600, Qt::Uninitialized);
        for (char &byte : noise)
            byte = char(random.generate());
        pair.a->sendMessage(noise.toHex().toStdString());
        QCOMPARE(pair.sendings, 0);
        // The refused message does not become pending, so it is not tried again; the one critical
        // log entry is its only trace.
        QCOMPARE(pair.a->pendingCount(), 0);
        QCOMPARE(m_log->count(QtCriticalMsg), 1);
    }

private:
    std::unique_ptr<MessageCatcher> m_log;
};

TELVARION_TEST(ChannelTransportTest)
#include "ChannelTransportTest.moc"
