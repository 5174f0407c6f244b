/*
 * Pins the exact JSON text of the join, leave and disconnect events, so a change of key name, key
 * order, number form or four-space indent fails a row. The `_data` slot does the real work: it
 * builds each event with `make`, serialises it and pairs it with the expected bytes. Qt Test then
 * runs the slot of the same name once per row, which only compares the two columns.
 */
#include "TestRegistry.h"

#include "vks/messages/log/Disconnect.h"
#include "vks/messages/log/Join.h"
#include "vks/messages/log/Leave.h"

#include <QTest>

using namespace DataChannelMessage;

class ConferenceLogEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void writesEachEventWithItsOwnKeys_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("join") << QByteArray::fromStdString(Join::make("Иванов И. И.", 123, "57", "inspector", 7, 0).toJson())
                              << QByteArray(R"({
    "type": "join",
    "data": {
        "fio": "Иванов И. И.",
        "pin": "123",
        "room": "57",
        "type": "inspector",
        "actorId": 7,
        "deviceInfo": {
            "isJailBroken": false,
            "batteryState": "unknown",
            "isLocationEnabled": true
        },
        "connectionQuality": 0
    }
})");
        // The same number 7 is written under `id` and ahead of `fio` here, but under `actorId`
        // near the end in a join, so the events cannot share one expected body.
        QTest::newRow("leave") << QByteArray::fromStdString(Leave::make("Иванов", "inspector", 7).toJson())
                               << QByteArray(R"({
    "type": "leave",
    "data": {
        "id": 7,
        "fio": "Иванов",
        "type": "inspector",
        "deviceInfo": {
            "isJailBroken": false,
            "batteryState": "unknown",
            "isLocationEnabled": true
        }
    }
})");
        QTest::newRow("disconnect, nobody signed in")
            << QByteArray::fromStdString(Disconnect::make("", "", -1, 1718000000123).toJson())
            << QByteArray(R"({
    "type": "disconnect",
    "data": {
        "fio": "",
        "type": "",
        "actorId": -1,
        "timestamp": 1718000000123
    }
})");
        // Only the fifth line, index 4 after the split, is compared: brace, type, data, fio, pin.
        // The PIN goes in as the integer 7 and comes out as the quoted text "7".
        QTest::newRow("a PIN loses its leading zeros")
            << QByteArray::fromStdString(Join::make("", 7, "r", "", -1, 2).toJson()).split('\n').at(4)
            << QByteArray(R"(        "pin": "7",)");
    }

    void writesEachEventWithItsOwnKeys()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QCOMPARE(written, expected);
    }
};

// The class carries Q_OBJECT inside a .cpp, so its moc output has to be included after the class
// definition.
TELVARION_TEST(ConferenceLogEventsTest)
#include "ConferenceLogEventsTest.moc"
