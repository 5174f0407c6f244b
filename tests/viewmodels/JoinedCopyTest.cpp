#include "JoinedCopyScenes.h"

#include "RefusedInserts.h"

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
        /** The other phone corrected the second room's note; this phone corrects the first's, then removes it. */
        CorrectsTheFirstThenRemovesIt,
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

    /** Where the room with the photo goes, before the Send over the server's newer copy. */
    enum class RoomGone
    {
        /** Removed on this phone. */
        Here,
        /** Removed on the other phone, this phone correcting a text. */
        OnTheOtherPhone,
        /** The same, the write of the correction over the copy refused once. */
        OnTheOtherPhoneRefusedOnce,
        /** Removed on the other phone, whose copy names the room's photo among the task's photos. */
        OnTheOtherPhoneNamedElsewhere,
    };
    Q_ENUM(RoomGone)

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

    /** Each room of a send as "note: its items' notes". */
    static QStringList itemNotesOf(const QJsonObject &answersBody)
    {
        QStringList rooms;
        for (const QJsonValue &room : instancesOf(ServerHeldExecution::answerIn(answersBody, 104))) {
            const QJsonObject wrapped{{QStringLiteral("question_chains"), QJsonArray{room}}};
            QStringList items;
            for (const QJsonValue &item : instancesOf(ServerHeldExecution::answerIn(wrapped, 107))) {
                const QJsonObject wrappedItem{{QStringLiteral("question_chains"), QJsonArray{item}}};
                items << ServerHeldExecution::answerIn(wrappedItem, 108).toString();
            }
            rooms << QStringLiteral("%1: %2").arg(roomOf(room.toObject()).note, items.join(QLatin1String(", ")));
        }
        return rooms;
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
        BaseComponentViewModel *note = scene.roomField(index, 105);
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
     * The first of two rooms holds a photo this phone took and sent; the room is removed on either phone, and the
     * Send over the server's newer copy applies it. The photo's file goes once the copy without the room is stored,
     * unless a row still names it; while the write of that copy is refused, the phone's rows and the file stay.
     */
    void aRemovedRoomsPhotoLeavesTheDevice_data()
    {
        QTest::addColumn<RoomGone>("gone");
        QTest::newRow("removed here") << RoomGone::Here;
        QTest::newRow("removed on the other phone") << RoomGone::OnTheOtherPhone;
        QTest::newRow("removed on the other phone, the write refused once") << RoomGone::OnTheOtherPhoneRefusedOnce;
        QTest::newRow("removed on the other phone, which names the photo elsewhere")
            << RoomGone::OnTheOtherPhoneNamedElsewhere;
    }

    void aRemovedRoomsPhotoLeavesTheDevice()
    {
        QFETCH(RoomGone, gone);
        static const QByteArray content = roomPhotosContent();
        RoomsScene scene(content.constData());
        QVERIFY(scene.openWithTwoRooms());
        QVERIFY(scene.addRoomPhoto(0));
        const QString photo = RoomsScene::filePathOf(106);
        QVERIFY(QFileInfo(photo).isFile());
        const QJsonObject own = scene.send();
        QCOMPARE(scene.messages().last(), sentText);
        const QList<Room> mine = roomsOf(own);
        QCOMPARE(notesOf(mine), QStringList({QStringLiteral("R1"), QStringLiteral("R2")}));

        const bool namedElsewhere = gone == RoomGone::OnTheOtherPhoneNamedElsewhere;
        QJsonObject theirs = withRooms(ServerHeldExecution::withAnswer(own, 100, QStringLiteral("B1")),
                                       gone == RoomGone::Here ? mine : mine.mid(1));
        if (namedElsewhere)
            theirs = ServerHeldExecution::withAnswer(theirs, 102, QJsonArray{701});
        scene.held.take(theirs);
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));

        if (gone == RoomGone::Here)
            QVERIFY(scene.removeFirstRoom());
        else
            QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2 corrected"), true));

        if (gone == RoomGone::OnTheOtherPhoneRefusedOnce) {
            RefusedInserts refused(QStringLiteral("answeredcomponentdata"),
                                   QStringLiteral("NEW.stringAnswer = 'A2 corrected'"));
            QVERIFY(refused.isActive());
            const QStringList told = scene.pressSendUntilTold();
            QCOMPARE(told, QStringList({QStringLiteral("ERROR: ")
                                        + ServerCopyReload::failedText(
                                            42, QStringLiteral("не удалось сохранить их на устройстве"))}));
            // Rolled back: the phone's rows as they were, the photo's row and file with them.
            QCOMPARE(storedNotes(scene), QStringList({QStringLiteral("R1"), QStringLiteral("R2")}));
            QCOMPARE(RoomsScene::rowsNaming(photo), 1);
            QVERIFY(QFileInfo(photo).isFile());
        }

        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(scene.messages().mid(before), QStringList({sentText}));
        QVERIFY2(roomsOf(body) == mine.mid(1), qPrintable(describe(roomsOf(body))));
        QVERIFY2(roomsOf(scene.heldCopy()) == mine.mid(1), qPrintable(describe(roomsOf(scene.heldCopy()))));
        QCOMPARE(storedNotes(scene), QStringList({QStringLiteral("R2")}));
        QCOMPARE(RoomsScene::photosIn(body), namedElsewhere ? QList<int>({701}) : QList<int>());
        // The file stays only with a row that names it.
        QCOMPARE(RoomsScene::rowsNaming(photo), namedElsewhere ? 1 : 0);
        QCOMPARE(QFileInfo(photo).isFile(), namedElsewhere);
    }

    /**
     * A manager inside a room: this phone adds an item to the second room, or removes its item, after the lists marked
     * the server's copy newer. That copy numbers each manager's items from 1 within its answer, so the items of two
     * rooms cannot be told apart by their places once read: the Send sends the phone's rooms and items as it holds
     * them, with words that say they replace the server's, and nothing of them is lost on the phone.
     */
    void itemsChangedInARoomGoAsThePhoneHoldsThem_data()
    {
        QTest::addColumn<bool>("adds");
        QTest::newRow("an item added") << true;
        QTest::newRow("the item removed") << false;
    }

    void itemsChangedInARoomGoAsThePhoneHoldsThem()
    {
        QFETCH(bool, adds);
        static const QByteArray content = roomItemsContent();
        RoomsScene scene(content.constData());
        QVERIFY(scene.openWithTwoRooms());
        const QList<int> rooms = scene.roomPlaces();
        QVERIFY(scene.itemNote(scene.addItem(0), QStringLiteral("I1")));
        QVERIFY(scene.itemNote(scene.addItem(1), QStringLiteral("I2")));
        const QJsonObject own = scene.send();
        QCOMPARE(scene.messages().last(), sentText);
        QCOMPARE(itemNotesOf(own), QStringList({QStringLiteral("R1: I1"), QStringLiteral("R2: I2")}));

        scene.held.take(ServerHeldExecution::withAnswer(own, 100, QStringLiteral("B1")));
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));

        QStringList expected{QStringLiteral("R1: I1")};
        if (adds) {
            QVERIFY(scene.itemNote(scene.addItem(1), QStringLiteral("I3")));
            expected << QStringLiteral("R2: I2, I3");
        } else {
            BaseComponentViewModel *manager = scene.roomField(1, 107);
            QVERIFY(manager);
            invoke(manager, "onClickedDelete", {-1, 0});
            invoke(&scene.progressModel, "onGoBack");
            QVERIFY(scene.itemPlaces(rooms.at(1)).isEmpty());
            expected << QStringLiteral("R2: ");
        }

        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(scene.messages().mid(before),
                 QStringList({QStringLiteral("WARNING: ") + ServerCopyReload::replacingText(42), sentText}));
        QCOMPARE(itemNotesOf(body), expected);
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("A1")));
        // The phone's rooms and items as it held them before the Send.
        QCOMPARE(scene.storedRoomsAndItems(), expected);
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
        QTest::newRow("the first room's note corrected, then the first removed, the other phone's second kept")
            << OverTheCopy::CorrectsTheFirstThenRemovesIt;
    }

    void aRemovalOverANewerCopyMovesWhatThePageDidInTheRoomsAfterIt()
    {
        QFETCH(OverTheCopy, work);
        RoomsScene scene;
        const QJsonObject own = scene.sendTwoRooms();
        QVERIFY(!own.isEmpty());
        QList<Room> mine = roomsOf(own);
        QList<Room> theirs = mine;
        if (work == OverTheCopy::CorrectsTheFirstThenRemovesIt)
            theirs[1].note = QStringLiteral("R2 by B");
        scene.held.take(withRooms(ServerHeldExecution::withAnswer(own, 100, QStringLiteral("B1")), theirs));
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
        case OverTheCopy::CorrectsTheFirstThenRemovesIt:
            // What the page wrote in the room removed is gone with it: the room that takes its place is the other
            // phone's as the server holds it.
            QVERIFY(scene.note(1, QStringLiteral("R1 corrected")));
            QVERIFY(scene.removeFirstRoom());
            expected = {theirs.at(1)};
            break;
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
     * Rooms with items, sent and taken again from the executed list. The server numbers each room's items from 1
     * within the room's answer, so items of two rooms come back at the same place: each room still shows and stores
     * its own items, and a correction sends every item back in its room.
     */
    void itemsTakenAgainStayInTheirRooms_data()
    {
        QTest::addColumn<QList<QStringList>>("items");
        QTest::newRow("two rooms with an item each") << QList<QStringList>{{QStringLiteral("I1")}, {QStringLiteral("I2")}};
        QTest::newRow("two items in the first room, one in the second")
            << QList<QStringList>{{QStringLiteral("I1"), QStringLiteral("I2")}, {QStringLiteral("I3")}};
        QTest::newRow("a room without items between")
            << QList<QStringList>{{QStringLiteral("I1")}, {}, {QStringLiteral("I3")}};
    }

    void itemsTakenAgainStayInTheirRooms()
    {
        QFETCH(QList<QStringList>, items);
        static const QByteArray content = roomItemsContent();
        RoomsScene scene(content.constData());
        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QStringList expected;
        for (int room = 0; room < items.size(); ++room) {
            QVERIFY(scene.addRoom() >= 0);
            const QString note = QStringLiteral("R%1").arg(room + 1);
            QVERIFY(scene.note(scene.roomPlaces().value(room), note));
            for (const QString &item : items.at(room))
                QVERIFY(scene.itemNote(scene.addItem(room), item));
            expected << QStringLiteral("%1: %2").arg(note, items.at(room).join(QLatin1String(", ")));
        }
        const QJsonObject own = scene.send();
        QCOMPARE(scene.messages().last(), sentText);
        QCOMPARE(itemNotesOf(own), expected);

        scene.open(Road::ExecutedList);
        QCOMPARE(scene.shownRoomsAndItems(), expected);
        QCOMPARE(scene.storedRoomsAndItems(), expected);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("corrected"), true));
        const QJsonObject back = scene.send();
        QVERIFY2(!back.isEmpty() && !back.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(back).toJson()));
        QCOMPARE(scene.messages().last(), sentText);
        QCOMPARE(itemNotesOf(back), expected);
        QCOMPARE(ServerHeldExecution::answerIn(back, 100), QJsonValue(QStringLiteral("corrected")));
        // Read again, the server's copy holds the same rooms: the places the phone gave stay its own.
        scene.open(Road::ExecutedList);
        QCOMPARE(scene.shownRoomsAndItems(), expected);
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
