/*
 * Checks that the C++ objects and the main QML work together: pages, start page, context names and
 * the start of positioning. Each test builds a CompositionRoot, directly or inside RootFixture,
 * and passes a view to setupView, which loads the QML. It then drives the router or evaluates
 * names in the view's root context. Page state is read back from the QML item named pageStack,
 * through its depth and currentItem. Only the tests of navigation and of positioning show their
 * view; the others read their results without showing one.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include "MessageCatcher.h"
#include "RootFixture.h"
#include "app/CompositionRoot.h"
#include "model/account/AgentDataHeader.h"
#include "storage/settings/SettingsStore.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

/**
 * A view that is shown but, as one covered by another window, neither exposed nor asked to update by
 * the platform: it draws no frame.
 */
class CoveredView : public QQuickView
{
protected:
    // The base handler is where a QQuickWindow tells its render loop that it is exposed. Leaving
    // the body empty keeps that news from the loop even though show() was called.
    void exposeEvent(QExposeEvent *) override {}
    bool event(QEvent *event) override
    {
        // Returning true marks the request as handled, so no drawing follows from it. Other events
        // still reach QQuickView and are handled as usual.
        if (event->type() == QEvent::UpdateRequest)
            return true;
        return QQuickView::event(event);
    }
};

} // namespace

// The main QML file loaded into a real view, driven by the router.
class MainViewTest : public QObject
{
    Q_OBJECT

private:
    // findChild matches the objectName, so the stack in the main QML must keep the one given here.
    // The result is null when the QML has no root object or holds no such item.
    static QQuickItem *pageStack(QQuickView &view)
    {
        return view.rootObject() ? view.rootObject()->findChild<QQuickItem *>(QStringLiteral("pageStack")) : nullptr;
    }

    // Call it only on a view whose main QML has loaded, because the stack is used without a null
    // check. A stack with no current item gives an empty string, which fails the comparison with a
    // page name.
    static QString currentPage(QQuickView &view)
    {
        auto *current = pageStack(view)->property("currentItem").value<QQuickItem *>();
        return current ? current->property("pageName").toString() : QString();
    }

private slots:
    void loadsWithoutWarningsAndFollowsTheRouter()
    {
        CompositionRoot root;
        QQuickView view;
        // Installed before setupView, so that warnings raised while the QML loads count in the
        // check at the end as well.
        MessageCatcher catcher;
        root.setupView(&view);
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(pageStack(view));

        root.globalRouter()->clearAndPush(QStringLiteral("MAIN"));
        QCOMPARE(pageStack(view)->property("depth").toInt(), 1);
        QCOMPARE(currentPage(view), QStringLiteral("MAIN"));

        root.globalRouter()->pushScreen(QStringLiteral("TASK_DETAILS"));
        root.globalRouter()->pushScreen(QStringLiteral("TASK_PROGRESS"));
        QCOMPARE(pageStack(view)->property("depth").toInt(), 3);
        // Takes both task pages off in one call, from depth 3 to 1. The depth is waited for here,
        // while the router calls around it are checked at once.
        root.globalRouter()->popTaskDetails();
        TRY_COMPARE(pageStack(view)->property("depth").toInt(), 1);
        QCOMPARE(currentPage(view), QStringLiteral("MAIN"));

        // A failed authorization must replace the pages, not cover them: login pushed on top of
        // MAIN would make the depth 2.
        root.globalRouter()->onAuthorizationFailed();
        QCOMPARE(pageStack(view)->property("depth").toInt(), 1);
        QCOMPARE(currentPage(view), QStringLiteral("login"));

        emit root.globalRouter()->pushEvent(QStringLiteral("event"), QStringLiteral("2026-01-01"));
        QCOMPARE(currentPage(view), QStringLiteral("activityEventPage"));

        // first() needs a list that is not empty, hence the empty text when nothing was caught.
        QVERIFY2(catcher.count(QtWarningMsg) == 0 && catcher.count(QtCriticalMsg) == 0,
                 qPrintable(catcher.messages().isEmpty() ? QString() : catcher.messages().first().text));
    }

    // A person who starts the program sees where it stands, not an empty window.
    void startsOnTheFirstPageOfTheUsersState_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("firstPage");

        QTest::newRow("nobody signed in") << false << "login";
        QTest::newRow("a user signed in") << true << "MAIN";
    }

    void startsOnTheFirstPageOfTheUsersState()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, firstPage);

        RootFixture fixture;
        SettingsStore *settings = fixture.root->settingsStore();
        // Clears what an earlier run may have stored, so that only the signedIn column decides the
        // first page.
        REQUIRE_WRITTEN(settings->clearCredentials());
        if (signedIn)
            REQUIRE_WRITTEN(settings->setAuthHeaders(
                AgentDataHeader(QStringLiteral("client"), QStringLiteral("token"), QStringLiteral("uid"))));
        // The credentials are stored by now because the first page is already read right after
        // setupView, with no router call in between.
        QQuickView view;
        fixture.root->setupView(&view);
        const int depth = pageStack(view)->property("depth").toInt();
        const QString page = currentPage(view);
        // Depth and page are copied and the credentials cleared before the comparisons: a failing
        // QCOMPARE returns from the function and would leave the sign-in behind for later tests.
        REQUIRE_WRITTEN(settings->clearCredentials());

        QCOMPARE(view.status(), QQuickView::Ready);
        QCOMPARE(depth, 1);
        QCOMPARE(page, firstPage);
    }

    void debugButtonsAreOffByDefault()
    {
        CompositionRoot root;
        QQuickView view;
        root.setupView(&view);
        // Evaluated with the root object as scope in the root context, so the name resolves as it
        // would in the page's own QML.
        QQmlExpression expression(view.rootContext(), view.rootObject(), QStringLiteral("debugButtonsEnabled"));
        QCOMPARE(expression.evaluate(), QVariant(false));
    }

    void viewModelsAreReachableByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("className");

        QTest::newRow("support list") << "supportListModel" << QByteArray("SupportListModel");
        QTest::newRow("new support issue") << "supportCreateIssueViewModel"
                                           << QByteArray("SupportCreateIssueViewModel");
        QTest::newRow("support issue") << "supportIssueViewModel" << QByteArray("SupportIssueViewModel");
        QTest::newRow("injunction list") << "injunctionsListModel" << QByteArray("InjunctionsListModel");
        QTest::newRow("injunction card") << "injunctionModel" << QByteArray("InjunctionModel");
        QTest::newRow("injunction filter") << "injunctionsFilterModel" << QByteArray("InjunctionsFilterModel");
        QTest::newRow("violation card") << "violationModel" << QByteArray("ViolationModel");
        QTest::newRow("evidence track") << "videoTrackModel" << QByteArray("SimpleGeoTrackModel");
        QTest::newRow("audio player") << "audioPlayerModel" << QByteArray("AudioPlayerModel");
        QTest::newRow("notice submissions") << "noticeSubmissionsListModel"
                                            << QByteArray("NoticeSubmissionsListModel");
        QTest::newRow("sign-in") << "loginModel" << QByteArray("LoginViewModel");
        QTest::newRow("current user") << "currentUserModel" << QByteArray("CurrentUserModel");
        QTest::newRow("daily track") << "dailyTrackModel" << QByteArray("DailyTrackModel");
        QTest::newRow("selfie") << "selfieViewModel" << QByteArray("SelfieViewModel");
        QTest::newRow("logs") << "logsModel" << QByteArray("LogsModel");
        QTest::newRow("components list") << "componentsViewModel" << QByteArray("ComponentsViewModel");
        QTest::newRow("execution screen") << "taskProgressViewModel" << QByteArray("TaskProgressViewModel");
        QTest::newRow("activity card") << "activityModel" << QByteArray("ActivityModel");
        QTest::newRow("signers") << "edsViewModel" << QByteArray("EDSViewModel");
        QTest::newRow("task card") << "taskModel" << QByteArray("TaskModel");
    }

    void viewModelsAreReachableByName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, className);

        CompositionRoot root;
        QQuickView view;
        root.setupView(&view);
        // An unknown name gives an invalid QVariant and so a null pointer, which the next check
        // reports. className() then names the object's actual class, not a base it could be used
        // through.
        auto *object = view.rootContext()->contextProperty(name).value<QObject *>();
        QVERIFY(object);
        QCOMPARE(QByteArray(object->metaObject()->className()), className);
    }

    void injunctionFilterOverTheInjunctionList()
    {
        CompositionRoot root;
        QQuickView view;
        root.setupView(&view);
        // Reads one count as a property and the other as a method call, so both must be reachable
        // from QML. An expression that throws gives an invalid QVariant, whose toInt() is 0, not
        // 2.
        QQmlExpression expression(view.rootContext(), view.rootObject(),
                                  QStringLiteral("injunctionsFilterModel.filtersModelsCount + "
                                                 "injunctionsFilterModel.selectedFiltersCount()"));
        QCOMPARE(expression.evaluate().toInt(), 2);
        // The filter must work on the very object that QML knows as the list; another instance of
        // the same class would fail here.
        QCOMPARE(root.models()->injunctionsFilterModel()->sourceModel(),
                 view.rootContext()->contextProperty(QStringLiteral("injunctionsListModel")).value<QObject *>());
    }

    // Positioning waits for the first frame, so that its plugins cost the first page nothing, but not
    // for longer than a short while: a view that is shown but covered may draw nothing for long.
    void positioningStartsOnceTheViewIsUp_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("drawn") << false;
        QTest::newRow("shown but covered") << true;
    }

    void positioningStartsOnceTheViewIsUp()
    {
        QFETCH(bool, covered);
        CompositionRoot root;
        std::unique_ptr<QQuickView> view(covered ? new CoveredView : new QQuickView);
        root.setupView(view.get());
        MessageCatcher catcher;
        view->show();
        root.startPositioningAfterFirstFrame(view.get());
        QSignalSpy frames(view.get(), &QQuickWindow::frameSwapped);
        // No event loop has run in this function since the request, so a start made directly
        // inside the call would show up here.
        QVERIFY(!catcher.contains(QStringLiteral("Available GPS sources:")));
        TRY_VERIFY(catcher.contains(QStringLiteral("Available GPS sources:")));
        // The drawn view must have swapped at least one frame by the time the sources are listed.
        // The covered one must have swapped none, which shows that positioning started without a
        // frame.
        QCOMPARE(frames.isEmpty(), covered);
    }

    void aSecondViewIsSetUpAgain()
    {
        CompositionRoot root;
        QQuickView first;
        root.setupView(&first);
        QQuickView second;
        root.setupView(&second);
        QCOMPARE(second.status(), QQuickView::Ready);
        // One router call reaches both views: setting up the second neither disconnects the first
        // nor takes its page stack away.
        root.globalRouter()->clearAndPush(QStringLiteral("MAIN"));
        QCOMPARE(currentPage(second), QStringLiteral("MAIN"));
        QCOMPARE(currentPage(first), QStringLiteral("MAIN"));
    }
};

TELVARION_TEST(MainViewTest)
#include "MainViewTest.moc"
