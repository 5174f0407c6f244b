#include "JoinedCopyScenes.h"

#include "interactors/progress/ServerCopyReload.h"

using MetaCall::invoke;
using namespace ServerCopyScenes;
using namespace JoinedCopyScenes;

/**
 * One inspector's two phones: this one sent the task with its rooms and photos, the other sent it again from what
 * the server held, and this one corrects it after the lists marked the server's copy newer. Its Send joins what it
 * changed with the server's copy: a room's note goes into that room wherever either copy places it, a photo added or
 * deleted here joins the other phone's; where the room it corrected is gone from the server's copy, the phone's
 * answers go with words that say so, never a refusal.
 */
class JoinedCopyTest : public QObject
{
    Q_OBJECT

public:
    /** What this phone did with the rooms before its first send. */
    enum class Rooms
    {
        TwoAdded,
        /** Three added and the first removed again: the two left move down to places 1 and 2. */
        FirstOfThreeRemoved,
    };
    Q_ENUM(Rooms)

    /** What the other phone did to the rooms of this phone's send. */
    enum class Other
    {
        KeptThem,
        RemovedTheFirst,
        RemovedTheSecond,
        AddedOne,
        CorrectedTheFirstNote,
    };
    Q_ENUM(Other)

    /** What this phone did with its rooms, before its first send and between its sends. */
    enum class RoomsWork
    {
        TwoKept,
        OneAddedAfterTheSend,
        FirstOfTwoRemovedAfterTheSend,
        FirstOfThreeRemovedBeforeTheSend,
        MiddleOfThreeRemovedBeforeTheSend,
    };
    Q_ENUM(RoomsWork)

    /** What this phone does over the server's newer copy, in this order. */
    enum class OverTheCopy
    {
        CorrectsTheSecondThenRemovesTheFirst,
        AddsANotedRoomThenRemovesTheFirst,
        AddsANotedRoomThenRemovesTheSecond,
        RemovesTheFirstThenCorrectsTheSecond,
    };
    Q_ENUM(OverTheCopy)

    /** What this phone does to the rooms after the lists marked the server's copy newer. */
    enum class Mine
    {
        AddsARoom,
        RemovesTheFirst,
        RemovesTheSecond,
    };
    Q_ENUM(Mine)

private:
    std::unique_ptr<FixedTimeZone> m_zone;

    static QList<Room> othersRooms(const QList<Room> &rooms, Other other)
    {
        QList<Room> changed = rooms;
        switch (other) {
        case Other::KeptThem:
            break;
        case Other::RemovedTheFirst:
            changed.removeFirst();
            break;
        case Other::RemovedTheSecond:
            changed.removeAt(1);
            break;
        case Other::AddedOne:
            changed.append(Room{QStringLiteral("other-phone-room"), QStringLiteral("B3")});
            break;
        case Other::CorrectedTheFirstNote:
            changed[0].note = QStringLiteral("R1 by B");
            break;
        }
        return changed;
    }

    /** The notes the phone stores for its rooms, in the order of their places. */
    static QStringList storedNotes(RoomsScene &scene)
    {
        QStringList notes;
        for (const int place : scene.roomPlaces()) {
            const QList<AnsweredComponentData> rows = scene.storage()->getAnsweredComponent(42, 50, place, 105);
            notes << (rows.size() == 1 ? rows.first().stringAnswer : QStringLiteral("<%1 rows>").arg(rows.size()));
        }
        return notes;
    }

    /** The phone's rooms by their places, in order: the uuid and note of each room's note. */
    static QList<QPair<int, Room>> phoneRooms(RoomsScene &scene)
    {
        QList<QPair<int, Room>> rooms;
        for (const int place : scene.roomPlaces()) {
            const AnsweredComponentData note = scene.storage()->getAnsweredComponent(42, 50, place, 105).value(0);
            rooms << qMakePair(place, Room{note.uuid, note.stringAnswer});
        }
        return rooms;
    }

    /** The rooms of the server's copy by the numbers it gives them, in its order. */
    static QList<QPair<int, Room>> serverRooms(RoomsScene &scene)
    {
        QList<QPair<int, Room>> rooms;
        for (const QJsonValue &instance : instancesOf(ServerHeldExecution::answerIn(scene.heldCopy(), 104)))
            rooms << qMakePair(instance.toObject().value(QStringLiteral("position")).toInt(), roomOf(instance.toObject()));
        return rooms;
    }

    /**
     * The note typed into the room at the index of the manager's list, opened from the list as the page opens it, and
     * saved as its field saves it; the page's back returns to the manager's question.
     */
    static bool noteThroughTheList(RoomsScene &scene, int index, const QString &text)
    {
        BaseComponentViewModel *manager = scene.field(8, 104);
        if (!manager)
            return false;
        invoke(manager, "onChainClicked", {-1, index});
        BaseComponentViewModel *note = nullptr;
        for (int i = 0; i < scene.components.componentModelsCount(); ++i) {
            if (scene.components.getComponentModel(i)->componentItem().key.componentId == 105)
                note = scene.components.getComponentModel(i);
        }
        if (!note)
            return false;
        note->setProperty("answerLiveData", text);
        invoke(note, "save");
        if (note->hasUnstoredValue())
            return false;
        invoke(&scene.progressModel, "onGoBack");
        return true;
    }

    static QString describePlaced(const QList<QPair<int, Room>> &rooms)
    {
        QStringList placed;
        for (const auto &room : rooms)
            placed << QStringLiteral("%1: %2 (%3)").arg(room.first).arg(room.second.note, room.second.uuid);
        return placed.join(QLatin1String(", "));
    }

    static QStringList notesOf(const QList<Room> &rooms)
    {
        QStringList notes;
        for (const Room &room : rooms)
            notes << room.note;
        return notes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        m_zone = std::make_unique<FixedTimeZone>();
    }
    void cleanupTestCase() { m_zone.reset(); }

    void aCorrectedNoteGoesIntoItsRoom_data()
    {
        QTest::addColumn<Rooms>("rooms");
        QTest::addColumn<Other>("other");
        QTest::addColumn<int>("corrected");
        QTest::addColumn<bool>("offline");

        const QList<QPair<const char *, Rooms>> rooms = {{"two rooms", Rooms::TwoAdded},
                                                         {"a room removed before the send", Rooms::FirstOfThreeRemoved}};
        const QList<QPair<const char *, Other>> others = {{"kept", Other::KeptThem},
                                                          {"the first removed", Other::RemovedTheFirst},
                                                          {"the second removed", Other::RemovedTheSecond},
                                                          {"one added", Other::AddedOne},
                                                          {"the first note corrected", Other::CorrectedTheFirstNote}};
        for (const auto &room : rooms) {
            for (const auto &other : others) {
                for (const int corrected : {0, 1}) {
                    for (const bool offline : {false, true}) {
                        QTest::addRow("%s, the other phone's %s, room %d corrected, %s", room.first, other.first,
                                      corrected + 1, offline ? "offline first" : "online")
                            << room.second << other.second << corrected << offline;
                    }
                }
            }
        }
    }

    void aCorrectedNoteGoesIntoItsRoom()
    {
        QFETCH(Rooms, rooms);
        QFETCH(Other, other);
        QFETCH(int, corrected);
        QFETCH(bool, offline);
        RoomsScene scene;

        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
        for (int added = 0; added < (rooms == Rooms::TwoAdded ? 2 : 3); ++added)
            QVERIFY(scene.addRoom() >= 0);
        if (rooms == Rooms::FirstOfThreeRemoved)
            QVERIFY(scene.removeFirstRoom());
        const QList<int> places = scene.roomPlaces();
        // The rooms left stand where the server will number them: first and second.
        QCOMPARE(places, QList<int>({1, 2}));
        QVERIFY(scene.note(places.at(0), QStringLiteral("R1")));
        QVERIFY(scene.note(places.at(1), QStringLiteral("R2")));
        const QJsonObject own = scene.send();
        QCOMPARE(scene.messages().last(), sentText);
        const QList<Room> mine = roomsOf(own);
        QCOMPARE(notesOf(mine), QStringList({QStringLiteral("R1"), QStringLiteral("R2")}));

        // The other phone sends what the server held with its own changes: the rooms' answers keep their uuids.
        const QList<Room> theirs = othersRooms(mine, other);
        scene.held.take(withRooms(ServerHeldExecution::withAnswer(own, 100, QStringLiteral("B1")), theirs));
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));

        const QString correction = QStringLiteral("R%1 corrected").arg(corrected + 1);
        QVERIFY(scene.note(scene.roomPlaces().at(corrected), correction));

        if (offline) {
            QVERIFY(scene.goOffline());
            const QStringList told = scene.pressSendUntilTold();
            QVERIFY2(told.size() == 1
                         && told.first().startsWith(QStringLiteral("ERROR: Нет доступа к интернету. На сервере более "
                                                                   "новые ответы")),
                     qPrintable(told.join(QLatin1Char('\n'))));
            scene.connman.setState(QStringLiteral("online"));
            TRY_VERIFY(scene.networkState.isNetworkAvailable());
        }
        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        const QStringList told = scene.messages().mid(before);

        // The room of the corrected note is the one this phone corrected, on the server's copy as on the phone.
        const QString uuid = mine.at(corrected).uuid;
        const bool held = std::any_of(theirs.cbegin(), theirs.cend(), [&uuid](const Room &room) { return room.uuid == uuid; });
        QList<Room> expected = held ? theirs : mine;
        for (Room &room : expected) {
            if (room.uuid == uuid)
                room.note = correction;
        }
        QVERIFY2(roomsOf(body) == expected,
                 qPrintable(QStringLiteral("sent %1, expected %2").arg(describe(roomsOf(body)), describe(expected))));
        QVERIFY2(roomsOf(scene.heldCopy()) == expected, qPrintable(describe(roomsOf(scene.heldCopy()))));
        QCOMPARE(storedNotes(scene), notesOf(expected));
        if (held) {
            // Joined: the other phone's answer where this phone changed nothing.
            QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("B1")));
            QCOMPARE(told, QStringList({sentText}));
        } else {
            // The room is gone from the server's copy: it goes back as this phone holds it, and the words say so.
            QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("A1")));
            QCOMPARE(told, QStringList({QStringLiteral("WARNING: ")
                                            + ServerCopyReload::instanceGoneText(42, {QStringLiteral("room")}),
                                        sentText}));
        }
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("A2")));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));

        // What was sent is no news: the next correction goes as stored, into the same room.
        scene.refreshLists();
        const int place = scene.roomPlaces().at(expected.indexOf(Room{uuid, correction}));
        QVERIFY(scene.note(place, QStringLiteral("again")));
        const QJsonObject again = scene.send();
        QCOMPARE(scene.messages().last(), sentText);
        for (Room &room : expected) {
            if (room.uuid == uuid)
                room.note = QStringLiteral("again");
        }
        QVERIFY2(roomsOf(again) == expected, qPrintable(describe(roomsOf(again))));
    }

    /**
     * This phone adds a room, or removes one of its two, after the lists marked the server's copy newer, while the
     * other phone kept the rooms, added one or corrected a note. The Send applies that to the server's copy: the room
     * added goes after the copy's rooms with its note, the one removed goes from the copy by its identity, and the
     * other phone's rooms and values stay.
     */
    void roomsAddedOrRemovedHereJoinTheCopy_data()
    {
        QTest::addColumn<Mine>("mine");
        QTest::addColumn<Other>("other");

        const QList<QPair<const char *, Mine>> mine = {{"adds a room", Mine::AddsARoom},
                                                       {"removes room 1", Mine::RemovesTheFirst},
                                                       {"removes room 2", Mine::RemovesTheSecond}};
        const QList<QPair<const char *, Other>> others = {{"kept its rooms", Other::KeptThem},
                                                          {"added one", Other::AddedOne},
                                                          {"corrected the first note", Other::CorrectedTheFirstNote}};
        for (const auto &own : mine) {
            for (const auto &other : others)
                QTest::addRow("this phone %s, the other %s", own.first, other.first) << own.second << other.second;
        }
    }

    void roomsAddedOrRemovedHereJoinTheCopy()
    {
        QFETCH(Mine, mine);
        QFETCH(Other, other);
        RoomsScene scene;
        const QJsonObject own = scene.sendTwoRooms();
        QVERIFY(!own.isEmpty());
        const QList<Room> mineSent = roomsOf(own);
        QCOMPARE(notesOf(mineSent), QStringList({QStringLiteral("R1"), QStringLiteral("R2")}));

        const QList<Room> theirs = othersRooms(mineSent, other);
        scene.held.take(withRooms(ServerHeldExecution::withAnswer(own, 100, QStringLiteral("B1")), theirs));
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));

        QList<Room> expected = theirs;
        if (mine == Mine::AddsARoom) {
            const int place = scene.addRoom();
            QVERIFY(place >= 0);
            QVERIFY(scene.note(place, QStringLiteral("R3 by A")));
            expected.append(Room{QString(), QStringLiteral("R3 by A")});
        } else {
            const int removed = mine == Mine::RemovesTheFirst ? 0 : 1;
            QVERIFY(scene.removeRoom(removed));
            const QString uuid = mineSent.at(removed).uuid;
            expected.erase(std::remove_if(expected.begin(), expected.end(),
                                          [&uuid](const Room &room) { return room.uuid == uuid; }),
                           expected.end());
        }

        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        if (mine == Mine::AddsARoom) {
            // The room added is a room of the server's copy now: it goes with the identity the phone holds for it.
            const QList<AnsweredComponentData> rows =
                scene.storage()->getAnsweredComponent(42, 50, scene.roomPlaces().value(expected.size() - 1), 105);
            QCOMPARE(rows.size(), 1);
            expected.last().uuid = rows.first().uuid;
        }
        QVERIFY2(roomsOf(body) == expected,
                 qPrintable(QStringLiteral("sent %1, expected %2").arg(describe(roomsOf(body)), describe(expected))));
        QVERIFY2(roomsOf(scene.heldCopy()) == expected, qPrintable(describe(roomsOf(scene.heldCopy()))));
        QCOMPARE(storedNotes(scene), notesOf(expected));
        // The other phone's value where this phone changed nothing, and no words of answers replaced.
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("B1")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("A2")));
        QCOMPARE(scene.messages().mid(before), QStringList({sentText}));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    /**
     * Whatever this phone added and removed, before its first send or between sends, each room stands at the place the
     * server numbers it after the send (its order in the send from 1): after the send, after the copy is taken again
     * from the executed list, and after the other phone removed a room and this phone took that copy. A note corrected
     * at a place lands in the room the server holds at that number.
     */
    void roomsStandWhereTheServerNumbersThem_data()
    {
        QTest::addColumn<RoomsWork>("work");
        QTest::newRow("two rooms kept") << RoomsWork::TwoKept;
        QTest::newRow("a room added after the send") << RoomsWork::OneAddedAfterTheSend;
        QTest::newRow("the first of two removed after the send") << RoomsWork::FirstOfTwoRemovedAfterTheSend;
        QTest::newRow("the first of three removed before the first send") << RoomsWork::FirstOfThreeRemovedBeforeTheSend;
        QTest::newRow("the middle of three removed before the first send") << RoomsWork::MiddleOfThreeRemovedBeforeTheSend;
    }

    void roomsStandWhereTheServerNumbersThem()
    {
        QFETCH(RoomsWork, work);
        RoomsScene scene;
        const auto noteEach = [&scene](const QString &prefix) {
            for (const int place : scene.roomPlaces()) {
                if (!scene.note(place, QStringLiteral("%1 %2").arg(prefix).arg(place)))
                    return false;
            }
            return true;
        };
        const auto standAsNumbered = [&scene](int rooms) {
            QList<int> places;
            for (int place = 1; place <= rooms; ++place)
                places << place;
            const QList<QPair<int, Room>> phone = phoneRooms(scene);
            const QList<QPair<int, Room>> server = serverRooms(scene);
            if (scene.roomPlaces() == places && phone == server)
                return true;
            qWarning().noquote() << "the phone holds" << describePlaced(phone) << "; the server" << describePlaced(server);
            return false;
        };

        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
        const bool three = work == RoomsWork::FirstOfThreeRemovedBeforeTheSend
            || work == RoomsWork::MiddleOfThreeRemovedBeforeTheSend;
        for (int added = 0; added < (three ? 3 : 2); ++added)
            QVERIFY(scene.addRoom() >= 0);
        if (three)
            QVERIFY(scene.removeRoom(work == RoomsWork::FirstOfThreeRemovedBeforeTheSend ? 0 : 1));
        QVERIFY(noteEach(QStringLiteral("noted at")));
        QVERIFY(!scene.send().isEmpty());
        QCOMPARE(scene.messages().last(), sentText);
        QVERIFY(standAsNumbered(2));

        int rooms = 2;
        if (work == RoomsWork::OneAddedAfterTheSend) {
            QVERIFY(scene.addRoom() >= 0);
            ++rooms;
        } else if (work == RoomsWork::FirstOfTwoRemovedAfterTheSend) {
            QVERIFY(scene.removeFirstRoom());
            --rooms;
        }
        // Each room of the manager's list corrected from the list: the list's order is that of the places, and of
        // the server's numbers.
        for (int index = 0; index < rooms; ++index)
            QVERIFY(noteThroughTheList(scene, index, QStringLiteral("corrected at %1").arg(index + 1)));
        QVERIFY(!scene.send().isEmpty());
        QCOMPARE(scene.messages().last(), sentText);
        QVERIFY(standAsNumbered(rooms));
        for (const auto &room : serverRooms(scene))
            QCOMPARE(room.second.note, QStringLiteral("corrected at %1").arg(room.first));

        // Taken again from the executed list: the server's copy replaces the rows at the places it numbers.
        const QList<QPair<int, Room>> sent = phoneRooms(scene);
        scene.open(Road::ExecutedList);
        QCOMPARE(phoneRooms(scene), sent);

        // The other phone removes the first room and corrects the last; this phone takes that copy and corrects the
        // note at the first place: it lands in the room the server holds first.
        QList<Room> theirs;
        for (const auto &room : sent)
            theirs << room.second;
        theirs.removeFirst();
        if (!theirs.isEmpty())
            theirs.last().note = QStringLiteral("by the other phone");
        scene.held.take(withRooms(scene.lastSend(), theirs));
        scene.open(Road::ExecutedList);
        QVERIFY(standAsNumbered(rooms - 1));
        if (theirs.isEmpty())
            return;
        QVERIFY(scene.note(1, QStringLiteral("corrected again")));
        QVERIFY(!scene.send().isEmpty());
        QCOMPARE(scene.messages().last(), sentText);
        theirs.first().note = QStringLiteral("corrected again");
        QVERIFY2(roomsOf(scene.heldCopy()) == theirs, qPrintable(describe(roomsOf(scene.heldCopy()))));
        QVERIFY(standAsNumbered(rooms - 1));
    }

    /**
     * Over the server's newer copy, what this phone saved in a room, and a room it added, follow the room when a
     * removal moves it down a place: the Send joins the correction into that room and adds the added one, the other
     * phone's value kept.
     */
    void aRemovalOverANewerCopyMovesWhatThePageDidInTheRoomsAfterIt_data()
    {
        QTest::addColumn<OverTheCopy>("work");
        QTest::newRow("the second room's note corrected, then the first removed")
            << OverTheCopy::CorrectsTheSecondThenRemovesTheFirst;
        QTest::newRow("a room added and noted, then the first removed") << OverTheCopy::AddsANotedRoomThenRemovesTheFirst;
        QTest::newRow("a room added and noted, then the second removed")
            << OverTheCopy::AddsANotedRoomThenRemovesTheSecond;
        QTest::newRow("the first removed, then the second room's note corrected")
            << OverTheCopy::RemovesTheFirstThenCorrectsTheSecond;
    }

    void aRemovalOverANewerCopyMovesWhatThePageDidInTheRoomsAfterIt()
    {
        QFETCH(OverTheCopy, work);
        RoomsScene scene;
        const QJsonObject own = scene.sendTwoRooms();
        QVERIFY(!own.isEmpty());
        const QList<Room> mine = roomsOf(own);
        scene.held.take(withRooms(ServerHeldExecution::withAnswer(own, 100, QStringLiteral("B1")), mine));
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));

        const bool adds = work == OverTheCopy::AddsANotedRoomThenRemovesTheFirst
            || work == OverTheCopy::AddsANotedRoomThenRemovesTheSecond;
        QList<Room> expected{mine.at(work == OverTheCopy::AddsANotedRoomThenRemovesTheSecond ? 0 : 1)};
        switch (work) {
        case OverTheCopy::CorrectsTheSecondThenRemovesTheFirst:
            QVERIFY(scene.note(2, QStringLiteral("R2 corrected")));
            QVERIFY(scene.removeFirstRoom());
            expected.first().note = QStringLiteral("R2 corrected");
            break;
        case OverTheCopy::AddsANotedRoomThenRemovesTheFirst:
        case OverTheCopy::AddsANotedRoomThenRemovesTheSecond: {
            const int place = scene.addRoom();
            QCOMPARE(place, 3);
            QVERIFY(scene.note(place, QStringLiteral("R3 by A")));
            QVERIFY(scene.removeRoom(work == OverTheCopy::AddsANotedRoomThenRemovesTheFirst ? 0 : 1));
            expected.append(Room{QString(), QStringLiteral("R3 by A")});
            break;
        }
        case OverTheCopy::RemovesTheFirstThenCorrectsTheSecond:
            QVERIFY(scene.removeFirstRoom());
            QVERIFY(scene.note(1, QStringLiteral("R2 corrected")));
            expected.first().note = QStringLiteral("R2 corrected");
            break;
        }
        QCOMPARE(scene.roomPlaces(), adds ? QList<int>({1, 2}) : QList<int>({1}));

        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        // The room added is a room of the server's copy now, with the identity the phone holds for it there.
        if (adds)
            expected.last().uuid = scene.storage()->getAnsweredComponent(42, 50, 2, 105).value(0).uuid;
        QVERIFY2(roomsOf(body) == expected,
                 qPrintable(QStringLiteral("sent %1, expected %2").arg(describe(roomsOf(body)), describe(expected))));
        QVERIFY2(roomsOf(scene.heldCopy()) == expected, qPrintable(describe(roomsOf(scene.heldCopy()))));
        QCOMPARE(storedNotes(scene), notesOf(expected));
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("B1")));
        QCOMPARE(scene.messages().mid(before), QStringList({sentText}));
    }

    /**
     * A phone that takes the server's copy sends its rooms back as the same rooms: each answer with the uuid the
     * server gave it, so that the copy's next join finds them.
     */
    void roomsTakenFromTheServerKeepTheirIdentity()
    {
        RoomsScene scene;
        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.addRoom() >= 0);
        QVERIFY(scene.addRoom() >= 0);
        const QList<int> places = scene.roomPlaces();
        QVERIFY(scene.note(places.at(0), QStringLiteral("R1")));
        QVERIFY(scene.note(places.at(1), QStringLiteral("R2")));
        const QJsonObject own = scene.send();
        const QList<Room> mine = roomsOf(own);

        // Taken again from the executed list: the server's copy replaces the rows, and a correction sends it back.
        scene.open(Road::ExecutedList);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("corrected"), true));
        const QJsonObject back = scene.send();
        QCOMPARE(scene.messages().last(), sentText);
        QVERIFY2(roomsOf(back) == mine, qPrintable(describe(roomsOf(back))));
    }

    /**
     * This phone sent a photo; the other phone kept it, added its own, deleted it or replaced it; this phone then
     * adds a photo, deletes its own, or replaces it. The server's copy after the Send names the other phone's photos
     * where this phone did not touch them, this phone's added ones, and none either deleted.
     */
    void photosJoinByFile_data()
    {
        QTest::addColumn<QList<int>>("theirs");
        QTest::addColumn<bool>("deletesMine");
        QTest::addColumn<bool>("addsOne");

        const QList<QPair<const char *, QList<int>>> others = {{"kept mine", {701}},
                                                               {"added its own", {701, 801}},
                                                               {"deleted mine", {}},
                                                               {"replaced mine with its own", {801}}};
        const QList<QPair<const char *, QPair<bool, bool>>> mine = {{"adds one", {false, true}},
                                                                    {"deletes its own", {true, false}},
                                                                    {"replaces its own", {true, true}}};
        for (const auto &other : others) {
            for (const auto &own : mine) {
                QTest::addRow("the other phone %s, this phone %s", other.first, own.first)
                    << other.second << own.second.first << own.second.second;
            }
        }
    }

    void photosJoinByFile()
    {
        QFETCH(QList<int>, theirs);
        QFETCH(bool, deletesMine);
        QFETCH(bool, addsOne);
        RoomsScene scene;
        QVERIFY(scene.sendBothTexts(false));
        QVERIFY(scene.addPhoto());
        const QJsonObject own = scene.send();
        QCOMPARE(RoomsScene::photosIn(own), QList<int>({701}));

        QJsonArray photos;
        for (const int id : theirs)
            photos.append(id);
        scene.held.serveFile(801, MediaFiles::jpegWithExif());
        scene.held.take(ServerHeldExecution::withAnswer(ServerHeldExecution::withAnswer(own, 101, QStringLiteral("B2")),
                                                        102, photos));
        scene.refreshLists();

        // This phone's next photo is taken by the server as 703.
        scene.server().setReply(QStringLiteral("POST"), imagesPath, 200,
                                R"({"id":703,"url":"https:\/\/files.example\/703.jpg"})");
        BaseComponentViewModel *field = scene.field(8, 102);
        QVERIFY(field);
        if (deletesMine) {
            QCOMPARE(field->property("attachmentsCount").toInt(), 1);
            invoke(field, "deleteAttachment", {0});
            QCOMPARE(field->property("attachmentsCount").toInt(), 0);
        }
        if (addsOne)
            QVERIFY(scene.addPhoto());

        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QList<int> expected;
        for (const int id : theirs) {
            if (!(deletesMine && id == 701))
                expected << id;
        }
        if (addsOne)
            expected << 703;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(RoomsScene::photosIn(body), expected);
        QCOMPARE(RoomsScene::photosIn(scene.heldCopy()), expected);
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("B2")));
        QCOMPARE(scene.messages().mid(before).filter(QStringLiteral("WARNING")), QStringList());
        QCOMPARE(scene.messages().last(), sentText);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    /**
     * A recording takes the road of a photo: this phone records one after the other phone sent the task with a
     * recording of its own, or without this phone's; the server's copy then names the other phone's and this one's.
     */
    void recordingsJoinByFile_data()
    {
        QTest::addColumn<QList<int>>("theirs");
        QTest::newRow("the other phone added its own") << QList<int>({802});
        QTest::newRow("the other phone added none") << QList<int>();
    }

    void recordingsJoinByFile()
    {
        QFETCH(QList<int>, theirs);
        RoomsScene scene;
        QVERIFY(scene.sendBothTexts(false));
        QJsonArray recordings;
        for (const int id : theirs)
            recordings.append(id);
        const QJsonObject own = scene.lastSend();
        scene.held.take(ServerHeldExecution::withAnswer(ServerHeldExecution::withAnswer(own, 101, QStringLiteral("B2")),
                                                        103, recordings));
        scene.refreshLists();

        QVERIFY(scene.write(Written::Recording));
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QList<int> expected = theirs;
        expected << 702;
        QList<int> sent = FilesPageScene::filesIn(body, 103);
        std::sort(sent.begin(), sent.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sent, expected);
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("B2")));
        QCOMPARE(scene.messages().last(), sentText);
    }
};

TELVARION_TEST(JoinedCopyTest)

#include "JoinedCopyTest.moc"
