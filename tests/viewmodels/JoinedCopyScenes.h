#pragma once

#include "ServerCopyScenes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QUuid>

/**
 * The rooms of filesContent (chain 50, each with its note 105, produced by the manager 104) and its photos (102) on
 * one phone, and the sends of the account's other phone made from what this phone sent, as the server holds them.
 */
namespace JoinedCopyScenes {

using MetaCall::invoke;
using namespace ServerCopyScenes;

/** One room as a send gives it: the uuid of its note's answer, which names the instance, and the note. */
struct Room
{
    QString uuid;
    QString note;
    bool operator==(const Room &other) const { return uuid == other.uuid && note == other.note; }
};

inline QString describe(const QList<Room> &rooms)
{
    QStringList notes;
    for (const Room &room : rooms)
        notes << room.note;
    return notes.join(QLatin1String(", "));
}

/** The manager's instances of a send, or of the server's answer of the manager. */
inline QJsonArray instancesOf(const QJsonValue &managerAnswer)
{
    return managerAnswer.toObject().value(QStringLiteral("question_chains")).toArray();
}

/** The note of an instance, with its uuid. */
inline Room roomOf(const QJsonObject &instance)
{
    const QJsonObject note =
        ServerHeldExecution::componentIn(QJsonObject{{QStringLiteral("question_chains"), QJsonArray{instance}}}, 105);
    return Room{note.value(QStringLiteral("uuid")).toString(), note.value(QStringLiteral("answer")).toString()};
}

/** The rooms of a send, in its order. */
inline QList<Room> roomsOf(const QJsonObject &answersBody)
{
    QList<Room> rooms;
    for (const QJsonValue &instance : instancesOf(ServerHeldExecution::answerIn(answersBody, 104)))
        rooms << roomOf(instance.toObject());
    return rooms;
}

/** The send with the manager's rooms as given: kept ones as sent, new ones with an uuid of their own. */
inline QJsonObject withRooms(const QJsonObject &answersBody, const QList<Room> &rooms)
{
    const QJsonArray sent = instancesOf(ServerHeldExecution::answerIn(answersBody, 104));
    QJsonArray instances;
    for (const Room &room : rooms) {
        QJsonObject instance;
        for (const QJsonValue &each : sent) {
            if (roomOf(each.toObject()).uuid == room.uuid)
                instance = each.toObject();
        }
        if (instance.isEmpty()) {
            const QJsonObject note{{QStringLiteral("id"), 105}, {QStringLiteral("uuid"), room.uuid},
                                   {QStringLiteral("start_time"), 1765000900}, {QStringLiteral("end_time"), 1765000950},
                                   {QStringLiteral("answer"), room.note}};
            instance = QJsonObject{{QStringLiteral("id"), 50},
                                   {QStringLiteral("questions"),
                                    QJsonArray{QJsonObject{{QStringLiteral("id"), 9},
                                                           {QStringLiteral("question_components"), QJsonArray{note}}}}}};
        } else {
            instance = ServerHeldExecution::withAnswer(
                QJsonObject{{QStringLiteral("question_chains"), QJsonArray{instance}}}, 105, room.note)
                           .value(QStringLiteral("question_chains"))
                           .toArray()
                           .first()
                           .toObject();
        }
        instances.append(instance);
    }
    return ServerHeldExecution::withAnswer(answersBody, 104,
                                           QJsonObject{{QStringLiteral("question_chains"), instances}});
}

/** filesContent with a field of the type and id after the note in the room's question. */
inline QJsonObject withRoomField(const QString &type, int componentId)
{
    QJsonObject content = QJsonDocument::fromJson(filesContent).object();
    QJsonArray chains = content.value(QStringLiteral("question_chains")).toArray();
    for (int c = 0; c < chains.size(); ++c) {
        QJsonObject chain = chains.at(c).toObject();
        if (chain.value(QStringLiteral("id")).toInt() != 50)
            continue;
        QJsonArray questions = chain.value(QStringLiteral("questions")).toArray();
        QJsonObject question = questions.first().toObject();
        QJsonArray components = question.value(QStringLiteral("question_components")).toArray();
        components.append(QJsonObject{{QStringLiteral("id"), componentId}, {QStringLiteral("type"), type},
                                      {QStringLiteral("position"), 2}, {QStringLiteral("header"), type},
                                      {QStringLiteral("executionId"), 42}, {QStringLiteral("questionId"), 9},
                                      {QStringLiteral("chainId"), 50}, {QStringLiteral("stageId"), 1}});
        question.insert(QStringLiteral("question_components"), components);
        questions.replace(0, question);
        chain.insert(QStringLiteral("questions"), questions);
        chains.replace(c, chain);
    }
    content.insert(QStringLiteral("question_chains"), chains);
    return content;
}

/** filesContent with photos (106) in the room's question. */
inline QByteArray roomPhotosContent()
{
    return QJsonDocument(withRoomField(QStringLiteral("gallery"), 106)).toJson(QJsonDocument::Compact);
}

/**
 * filesContent with a manager (107) in the room's question that produces chain 60 ("item"), whose question 10 holds
 * text 108.
 */
inline QByteArray roomItemsContent()
{
    QJsonObject content = withRoomField(QStringLiteral("chain_manager"), 107);
    QJsonArray params = content.value(QStringLiteral("project_component_params")).toArray();
    params.append(QJsonObject{
        {QStringLiteral("id"), 2}, {QStringLiteral("question_component_id"), 107}, {QStringLiteral("execution_id"), 42},
        {QStringLiteral("question_id"), 9},
        {QStringLiteral("params"), QJsonObject{{QStringLiteral("produced_chain"),
                                                QJsonObject{{QStringLiteral("question_chain_id"), 60}}}}}});
    content.insert(QStringLiteral("project_component_params"), params);
    QJsonArray chains = content.value(QStringLiteral("question_chains")).toArray();
    const QJsonObject note{{QStringLiteral("id"), 108}, {QStringLiteral("type"), QStringLiteral("text")},
                           {QStringLiteral("position"), 1}, {QStringLiteral("header"), QStringLiteral("item note")},
                           {QStringLiteral("executionId"), 42}, {QStringLiteral("questionId"), 10},
                           {QStringLiteral("chainId"), 60}, {QStringLiteral("stageId"), 1}};
    chains.append(QJsonObject{
        {QStringLiteral("id"), 60}, {QStringLiteral("name"), QStringLiteral("item")}, {QStringLiteral("stage_id"), 1},
        {QStringLiteral("position"), 3}, {QStringLiteral("sort_type"), QStringLiteral("default")},
        {QStringLiteral("executionId"), 42},
        {QStringLiteral("questions"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), 10}, {QStringLiteral("title"), QStringLiteral("item")},
                                {QStringLiteral("position"), 1}, {QStringLiteral("question_components"), QJsonArray{note}}}}}});
    content.insert(QStringLiteral("question_chains"), chains);
    return QJsonDocument(content).toJson(QJsonDocument::Compact);
}

/** The page with the rooms and photos of filesContent, or of the content given. */
struct RoomsScene : FilesPageScene
{
    using FilesPageScene::FilesPageScene;

    /** The places of the rooms, as the manager's answer lists them. */
    QList<int> roomPlaces() { return producedPlaces(40, position(), 104); }

    /** The places of the instances the manager of the component in the chain's instance at the place lists. */
    QList<int> producedPlaces(int chainId, int place, int componentId)
    {
        const QList<AnsweredComponentData> rows = storage()->getAnsweredComponent(42, chainId, place, componentId);
        QList<int> places;
        if (rows.size() != 1)
            return places;
        for (const QVariant &place : rows.first().listAnswer)
            places << place.toInt();
        std::sort(places.begin(), places.end());
        return places;
    }

    /** The manager's Add; the room's place. */
    int addRoom()
    {
        BaseComponentViewModel *manager = field(8, 104);
        const int before = producedRooms();
        if (!manager)
            return -1;
        invoke(manager, "onClickedAdd");
        // Add opens the new room; the page's back returns to the manager's question.
        invoke(&progressModel, "onGoBack");
        return producedRooms() == before + 1 ? roomPlaces().last() : -1;
    }

    /** The manager's Delete of its room at the index, in the order of their places. */
    bool removeRoom(int index)
    {
        BaseComponentViewModel *manager = field(8, 104);
        const int before = producedRooms();
        if (!manager)
            return false;
        invoke(manager, "onClickedDelete", {-1, index});
        return producedRooms() == before - 1;
    }

    bool removeFirstRoom() { return removeRoom(0); }

    int producedRooms() { return roomPlaces().size(); }

    /** The note typed into the room at the place and saved, as its field saves it. */
    bool note(int place, const QString &text)
    {
        return progressInteractor.saveAnswerAndRebuild(ComponentIdItem(105, 50, place, 9, 42),
                                                       QSharedPointer<StringAnswer>::create(text, ValidationItem()));
    }

    /** The task taken from its details with texts A1 and A2 and two rooms noted R1 and R2; false if it failed. */
    bool openWithTwoRooms()
    {
        open(Road::DetailsTake);
        return typeInto(7, 100, QStringLiteral("A1"), true) && typeInto(8, 101, QStringLiteral("A2"), true)
            && addRoom() >= 0 && addRoom() >= 0 && note(roomPlaces().value(0), QStringLiteral("R1"))
            && note(roomPlaces().value(1), QStringLiteral("R2"));
    }

    /** The same, sent; empty if it failed. */
    QJsonObject sendTwoRooms()
    {
        if (!openWithTwoRooms())
            return QJsonObject();
        const QJsonObject body = send();
        return messages().value(messages().size() - 1) == sentText ? body : QJsonObject();
    }

    /** The server's copy as it gives it, with the answers of the send it holds. */
    QJsonObject heldCopy() const
    {
        // The selected chains hold the send's components in its form: read back as one.
        const QJsonObject reply = QJsonDocument::fromJson(held.reply()).object();
        return QJsonObject{{QStringLiteral("question_chains"), reply.value(QStringLiteral("selected_chains"))}};
    }

    /** The last send received. */
    QJsonObject lastSend()
    {
        const QList<TestHttpServer::Request> sends = requests(QStringLiteral("POST"), held.answersPath());
        return sends.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sends.last().body).object();
    }

    /** A shot on the photos' field of the room at the index, in the order of their places, opened from its manager. */
    bool addRoomPhoto(int index)
    {
        const bool added = addPhoto(roomField(index, 106));
        invoke(&progressModel, "onGoBack");
        return added;
    }

    /** The field of the component in the room at the index, in the order of their places, opened from its manager. */
    BaseComponentViewModel *roomField(int index, int componentId)
    {
        BaseComponentViewModel *manager = field(8, 104);
        if (!manager)
            return nullptr;
        invoke(manager, "onChainClicked", {-1, index});
        return shownField(componentId);
    }

    /** The places of the items of the room at the place, as its manager's answer lists them. */
    QList<int> itemPlaces(int roomPlace) { return producedPlaces(50, roomPlace, 107); }

    /** The Add of the manager in the room at the index; the item's place. */
    int addItem(int index)
    {
        const int roomPlace = roomPlaces().value(index, -1);
        const int before = itemPlaces(roomPlace).size();
        BaseComponentViewModel *manager = roomField(index, 107);
        if (!manager)
            return -1;
        invoke(manager, "onClickedAdd");
        invoke(&progressModel, "onGoBack");
        invoke(&progressModel, "onGoBack");
        const QList<int> places = itemPlaces(roomPlace);
        return places.size() == before + 1 ? places.last() : -1;
    }

    /** The note typed into the item at the place and saved, as its field saves it. */
    bool itemNote(int place, const QString &text)
    {
        return progressInteractor.saveAnswerAndRebuild(ComponentIdItem(108, 60, place, 10, 42),
                                                       QSharedPointer<StringAnswer>::create(text, ValidationItem()));
    }

    /** The field of the component on the page shown now; null when it does not list it. */
    BaseComponentViewModel *shownField(int componentId)
    {
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            if (components.getComponentModel(i)->componentItem().key.componentId == componentId)
                return components.getComponentModel(i);
        }
        return nullptr;
    }

    /** Each room as the page shows it, in the order its manager lists them: "note: its items' notes". */
    QStringList shownRoomsAndItems()
    {
        QStringList rooms;
        BaseComponentViewModel *manager = field(8, 104);
        const int count = manager ? manager->property("chainSize").toInt() : 0;
        for (int room = 0; room < count; ++room) {
            BaseComponentViewModel *note = roomField(room, 105);
            const QString text = note ? note->property("answerLiveData").toString() : QStringLiteral("<no note>");
            BaseComponentViewModel *itemManager = shownField(107);
            const int itemCount = itemManager ? itemManager->property("chainSize").toInt() : 0;
            invoke(&progressModel, "onGoBack");
            QStringList items;
            for (int item = 0; item < itemCount; ++item) {
                // Each item opened from its room's manager, as the inspector opens it.
                BaseComponentViewModel *opening = roomField(room, 107);
                if (!opening) {
                    items << QStringLiteral("<the room not shown again>");
                    break;
                }
                invoke(opening, "onChainClicked", {-1, item});
                BaseComponentViewModel *itemNote = shownField(108);
                items << (itemNote ? itemNote->property("answerLiveData").toString() : QStringLiteral("<no item note>"));
                // Back to the room, and to the manager's question.
                invoke(&progressModel, "onGoBack");
                invoke(&progressModel, "onGoBack");
            }
            rooms << QStringLiteral("%1: %2").arg(text, items.join(QLatin1String(", ")));
        }
        return rooms;
    }

    /** Each room as the phone stores it, in the order of their places: "note: its items' notes". */
    QStringList storedRoomsAndItems()
    {
        QStringList rooms;
        for (const int room : roomPlaces()) {
            QStringList items;
            for (const int item : itemPlaces(room)) {
                const QList<AnsweredComponentData> rows = storage()->getAnsweredComponent(42, 60, item, 108);
                items << (rows.size() == 1 ? rows.first().stringAnswer : QStringLiteral("<%1 rows>").arg(rows.size()));
            }
            const QList<AnsweredComponentData> note = storage()->getAnsweredComponent(42, 50, room, 105);
            rooms << QStringLiteral("%1: %2").arg(note.value(0).stringAnswer, items.join(QLatin1String(", ")));
        }
        return rooms;
    }

    /** How many file rows name the path. */
    static int rowsNaming(const QString &path)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM fileattachmentdata WHERE fileUrl = :path"));
        query.bindValue(QStringLiteral(":path"), path);
        if (!query.exec() || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    /** The path of the file the row of the component names, the first by id; empty when none does. */
    static QString filePathOf(int componentId)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT fileUrl FROM fileattachmentdata WHERE componentId = :component ORDER BY id"));
        query.bindValue(QStringLiteral(":component"), componentId);
        return query.exec() && query.next() ? query.value(0).toString() : QString();
    }

    /** The server's ids of the photos the answer names. */
    static QList<int> photosIn(const QJsonObject &answersBody)
    {
        QList<int> ids = filesIn(answersBody, 102);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

} // namespace JoinedCopyScenes
