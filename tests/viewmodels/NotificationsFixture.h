/*
 * Builds the notification history the tests serve and wires the real interactor to it. The JSON
 * helpers make single notifications, replyPage() or historyPage() wraps them in a reply with its
 * paging block, and load() or loadMore() has a model fetch it and waits for the end. The outcome
 * is then read from the errors, the requests the server recorded, or the cache. A reply has to be
 * set before the load that should receive it.
 */
#pragma once

#include "EventWait.h"
#include "ListsFixture.h"
#include "MetaCall.h"

#include "interactors/notifications/NotificationsInteractor.h"
#include "storage/repositories/NotificationRepository.h"
#include "viewmodels/lists/NotificationsModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

inline QJsonObject dimensionJson(const QString &name, const QString &value)
{
    return QJsonObject{{"entity_name", name}, {"entity_value_name", value}};
}

/** A notification of the history reply; kind 1..3 and the conference come as the server's dimensions. */
inline QJsonObject notificationJson(int id, qint64 updatedAt, bool isNew = false, int kind = 0, bool vks = false,
                                    const QString &group = QString())
{
    /* Entry 0 is a filler, so that the kind serves as the index: 2 gives "ПМ". */
    static const QStringList kinds = {QString(), "КНМ", "ПМ", "ОС"};
    QJsonArray dimensions;
    /* Kind 0 sends no kind dimension at all, which the model reports as type 0. */
    if (kind > 0)
        dimensions.append(dimensionJson("Тип мероприятия", kinds.value(kind)));
    /* Sent for both answers, so a notification made here has at least this one dimension. */
    dimensions.append(dimensionJson("ВКС", vks ? "Да" : "Нет"));
    /* Title and body carry the id, so a test can search for a single notification, as with "body
       4". */
    return QJsonObject{{"id", id},
                       {"title", QStringLiteral("title %1").arg(id)},
                       {"body", QStringLiteral("body %1").arg(id)},
                       {"updated_at", updatedAt},
                       {"is_new", isNew},
                       {"notification_group_name", group},
                       {"dimensions", dimensions}};
}

/**
 * The notification history's surroundings: the list fixture with the real notifications interactor
 * over the local server and the migrated cache, and the error messages shown.
 */
struct NotificationsFixture : ListsFixture
{
    static inline const QString historyPath = QStringLiteral("/api/v1/actor/notifications");

    /* Must stay above the interactor, which is built with its address. */
    NotificationRepository repository;
    NotificationsInteractor notifications{client.repository.get(), &repository, settings()};
    /* Texts of the messages of type ERROR, in the order shown; other types are dropped. */
    QStringList errors;

    explicit NotificationsFixture(DatabaseManager *database)
        : ListsFixture(database), repository(database)
    {
        QObject::connect(&info, &InfoConnectionsModel::showMessage,
                         [this](const QString &message, InfoConnectionsModel::MessageType type) {
                             if (type == InfoConnectionsModel::ERROR)
                                 errors << message;
                         });
    }

    /** Seconds of the list tests' now, that many days back. */
    static qint64 daysAgo(int days) { return testNow().addDays(-days).toSecsSinceEpoch(); }

    /** One page of a history three pages long: the notifications of these ids, a day old; held when asked. */
    static TestHttpServer::Reply historyPage(const QList<int> &ids, bool held = false)
    {
        QJsonArray items;
        for (int id : ids)
            items.append(notificationJson(id, daysAgo(1)));
        /* The totals are fixed at 6 elements in 3 pages, which suits pages of two ids. */
        TestHttpServer::Reply reply;
        reply.body = QJsonDocument(QJsonObject{{"notifications", items},
                                               {"total_elements", 6},
                                               {"total_pages", 3},
                                               {"page", 0},
                                               {"unread_count", 0}})
                         .toJson();
        reply.held = held;
        return reply;
    }

    /* Stays the answer to history requests until it is set again, whatever page is asked for. The
       page field is 0 throughout, yet the model goes on to ask for pages 1 and 2, so its next page
       number is not taken from there. */
    void replyPage(const QList<QJsonObject> &items, int totalPages, int unread)
    {
        QJsonArray array;
        for (const QJsonObject &item : items)
            array.append(item);
        const QJsonObject reply{{"notifications", array},
                                {"total_elements", items.size() * totalPages},
                                {"total_pages", totalPages},
                                {"page", 0},
                                {"unread_count", unread}};
        server().setReply(QStringLiteral("GET"), historyPath, 200, QJsonDocument(reply).toJson());
    }

    /** Calls a loading method and waits until its busy level closed. */
    bool settle(QObject *model, const char *method)
    {
        /* Counted before the call, because a load can open and close its busy level before invoke
           returns. A method that starts no load lets the wait run out and gives false, so tests
           that expect no request call invoke directly. */
        const int closed = events.count(QStringLiteral("idle"));
        MetaCall::invoke(model, method);
        return QTest::qWaitFor([&] { return events.count(QStringLiteral("idle")) > closed; }, EventWait::limitMs);
    }
    bool load(QObject &model) { return settle(&model, "loadNotifications"); }
    bool loadMore(QObject &model) { return settle(&model, "loadMore"); }

    /* Only GETs of the history are listed; the POSTs that mark notifications as read are left out. */
    QStringList historyQueries() const
    {
        QStringList queries;
        for (const TestHttpServer::Request &request : client.transport.server.requests()) {
            if (request.method == QLatin1String("GET") && request.path == historyPath)
                queries << queryText(request);
        }
        return queries;
    }

    int requestsTo(const QString &method, const QString &path) const
    {
        return client.transport.server.requests(method, path).size();
    }

    /* Reads through the interactor, so it shows what was stored and not what the model holds. An
       id that is not found gives a default-built item. */
    NotificationItem cachedById(int id)
    {
        for (const NotificationItem &item : notifications.getNotificationsFromDb()) {
            if (item.id == id)
                return item;
        }
        return NotificationItem();
    }
};
