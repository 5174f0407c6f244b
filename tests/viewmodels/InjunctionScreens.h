/*
 * Joins the three injunction models, the interactor beneath them and a local HTTP server into one
 * object that a test can script and watch. A reply set with reply() or loadList() travels through
 * the client and the interactor into the models. What they show comes back in events and pages,
 * and what they asked for is counted by requestsTo().
 */
#pragma once

#include "EventWait.h"
#include "InfoEvents.h"
#include "MetaCall.h"
#include "NetworkTestSupport.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "storage/media/FilePathsRepository.h"
#include "viewmodels/progress/InjunctionModel.h"
#include "viewmodels/progress/InjunctionsListModel.h"
#include "viewmodels/progress/ViolationModel.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

/* Wraps the items in the "results" object in which the list replies for injunctions and violations
   come. */
inline QByteArray results(const QJsonArray &items)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("results"), items}}).toJson(QJsonDocument::Compact);
}

/** An injunction whose ERKNM number is its id, so that the tests find its row again. */
inline QJsonObject injunctionJson(const QString &id, const QDate &plannedFix, bool viewed = false, bool notFixed = false)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("erknm_knm_id"), id},
                       {QStringLiteral("planned_fix_date"), plannedFix.toString(Qt::ISODate)},
                       {QStringLiteral("is_viewed"), viewed},
                       {QStringLiteral("have_not_fixed_violation"), notFixed}};
}

/**
 * The injunction screens over the real interactor against a local injunction server, the network
 * state from the connection manager on the private bus, and the message service and router watched.
 */
struct InjunctionScreens
{
    /* The order of the members matters: each is built from pointers to those above it and
       destroyed before them. The violation card comes before the card, and the card before the
       list, because each is handed to the next. */
    RestClient client;
    FilePathsRepository paths;
    InjunctionsListInteractor interactor{client.repository.get(), &paths};
    CDBNetworkManager networkManager;
    NetworkStateInteractor networkState{client.repository.get(), &networkManager};
    InfoConnectionsModel info;
    GlobalRouter router;
    SimpleGeoTrackModel track{std::nullopt, std::nullopt, nullptr, nullptr, &info, &router};
    ViolationModel violationModel{&info, &networkState, &router, &interactor, &track};
    InjunctionModel card{&info, &networkState, &router, &interactor, &violationModel};
    InjunctionsListModel list{&info,          &networkState,
                              &router,        &interactor,
                              &card,          client.transport.settings.store.get()};
    /* What was shown, in order: busy changes and messages here, opened pages below. */
    QStringList events;
    QStringList pages;

    InjunctionScreens()
    {
        /* Sends the injunction requests to the local server. */
        client.api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        /* Connected after the models are built, so signals from their construction are not
           recorded. */
        recordInfoEvents(&info, &events);
        QObject::connect(&router, &GlobalRouter::push, [this](const QString &page) { pages << page; });
    }

    TestHttpServer &server() { return client.transport.server; }
    void reply(const QString &method, const QString &path, const QByteArray &body, int delayMs = 0)
    {
        /* A delay holds the answer back, which gives a test time to act while the request is open. */
        TestHttpServer::Reply answer;
        answer.body = body;
        answer.delayMs = delayMs;
        server().setReply(method, path, answer);
    }
    int requestsTo(const QString &method, const QString &path) const
    {
        return client.transport.server.requests(method, path).size();
    }
    /* Picks entries containing "error: ", the prefix messageOf() gives to type 2. */
    QStringList errors() const { return events.filter(QStringLiteral("error: ")); }

    /** A blocking list load that waits for its end. */
    bool loadList(const QJsonArray &injunctions)
    {
        /* The reply stays set after the load, so a test that wants another answer sets it
           afterwards. */
        reply(QStringLiteral("GET"), QStringLiteral("/api/v1/injunctions"), results(injunctions));
        bool done = false;
        list.loadInjunctions(true, [&done] { done = true; });
        /* False if the completion has not run within the limit, so callers check the result. */
        return QTest::qWaitFor([&] { return done; }, EventWait::limitMs);
    }
    QStringList rowIds() const
    {
        /* Works because injunctionJson() uses the id as the ERKNM number too. */
        QStringList ids;
        for (int row = 0; row < list.rowCount(); ++row)
            ids.append(MetaCall::role(&list, row, "erknmKnmId").toString());
        return ids;
    }
};
