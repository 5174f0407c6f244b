/*
 * Sets up the real composition root on a view and checks, from C++ and small QML snippets, what a
 * page can reach: context names, enum types and the image provider. The table in contextObjects()
 * drives both the name-by-name check and the count expected of the smoke page, so a new context
 * object has to be added there. Tests of the interface build a RootFixture first, then a view,
 * then call setupView(), and use the view's engine or context only afterwards. The last two slots
 * turn to lifetime: a forwarding provider that outlives its target, and views destroyed before the
 * root.
 */
#include "MessageCatcher.h"
#include "RootFixture.h"
#include "TestRegistry.h"

#include "app/ForwardingImageProvider.h"
#include "platform/AuroraApplication.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>

namespace {

/** A provider owned outside the engine that paints every image in one colour. */
class ColourProvider : public QObject, public QQuickImageProvider
{
public:
    // The Image type makes the engine call requestImage(); pixmap or texture providers are asked
    // through other methods.
    ColourProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        lastId = id;
        // Unequal sides, 4 by 3, let the size checks notice a swapped width and height. The
        // requested size is ignored.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::green);
        if (size)
            *size = image.size();
        return image;
    }

    QString lastId;
};

// Joins the error descriptions one per line, without their URLs or positions; a component with no
// errors gives an empty string. The tests use it both to search for a reason and as their failure
// text.
QString errorsOf(const QQmlComponent &component)
{
    QStringList texts;
    for (const QQmlError &error : component.errors())
        texts << error.description();
    return texts.join(QLatin1Char('\n'));
}

/** The 43 names of the main view's context, with the class of the object each names. */
const QList<QPair<QString, QByteArray>> &contextObjects()
{
    // Built on the first call and shared by reference afterwards. It holds 41 pairs, since only
    // names that stand for objects belong here; the two plain values are checked apart.
    static const QList<QPair<QString, QByteArray>> objects{
        {"globalRouter", "GlobalRouter"},
        {"infoConnectionsModel", "InfoConnectionsModel"},
        {"loginModel", "LoginViewModel"},
        {"taskListModel", "TaskListModel"},
        {"taskListByMarkerModel", "TaskListByMarkerModel"},
        {"mapMarkerModel", "MapMarkerModel"},
        {"currentUserModel", "CurrentUserModel"},
        {"dailyTrackModel", "DailyTrackModel"},
        {"logsModel", "LogsModel"},
        {"mapModel", "MapModel"},
        {"tasksRefreshModel", "OpenedTasksLoadingModel"},
        {"taskDetailsViewModel", "TaskDetailsViewModel"},
        {"taskProgressViewModel", "TaskProgressViewModel"},
        {"componentsViewModel", "ComponentsViewModel"},
        {"taskProgressFilterViewModel", "TaskProgressFilterViewModel"},
        {"taskModel", "TaskModel"},
        {"vksModel", "VKSModel"},
        {"tasksFilterModel", "TasksFilterModel"},
        {"taskByMarkerFiltersModel", "TaskByMarkerFiltersModel"},
        {"systemModel", "SystemModel"},
        {"planningViewModel", "PlanningViewModel"},
        {"notificationsModel", "NotificationsModel"},
        {"notificationsFilterModel", "NotificationsFilterModel"},
        {"bottomPanelModel", "BottomPanelModel"},
        {"audioPlayerModel", "AudioPlayerModel"},
        {"taskStateModel", "TaskStateModel"},
        {"supportListModel", "SupportListModel"},
        {"supportCreateIssueViewModel", "SupportCreateIssueViewModel"},
        {"supportIssueViewModel", "SupportIssueViewModel"},
        {"selfieViewModel", "SelfieViewModel"},
        {"subtitlesModel", "SubtitlesModel"},
        {"activitiesListModel", "ActivitiesListModel"},
        {"activityModel", "ActivityModel"},
        {"edsViewModel", "EDSViewModel"},
        {"activityListByMarkerModel", "ActivityListByMarkerModel"},
        {"injunctionsListModel", "InjunctionsListModel"},
        {"injunctionModel", "InjunctionModel"},
        {"injunctionsFilterModel", "InjunctionsFilterModel"},
        {"violationModel", "ViolationModel"},
        {"videoTrackModel", "SimpleGeoTrackModel"},
        {"noticeSubmissionsListModel", "NoticeSubmissionsListModel"},
    };
    return objects;
}

} // namespace

// What the QML pages reach of the program: context properties, image provider and registered types.
class QmlInterfaceTest : public QObject
{
    Q_OBJECT

private slots:
    void theRootContextAnswersEveryName()
    {
        RootFixture fixture;
        // Declared after the fixture and so destroyed before it: the view and its engine go while
        // the root still exists.
        QQuickView view;
        fixture.root->setupView(&view);
        QQmlContext *context = view.rootContext();
        QSet<QObject *> distinct;
        for (const auto &entry : contextObjects()) {
            // An unknown name yields an invalid QVariant, which converts to a null pointer, so the
            // next check fails with the missing name.
            auto *object = context->contextProperty(entry.first).value<QObject *>();
            QVERIFY2(object, qPrintable(entry.first));
            // Compares the exact class name rather than asking about inheritance; videoTrackModel,
            // for one, has to report SimpleGeoTrackModel.
            QCOMPARE(QByteArray(object->metaObject()->className()), entry.second);
            distinct.insert(object);
        }
        // A set drops repeats: if two names led to one object, it would hold 40 entries against
        // the 41 pairs.
        QCOMPARE(distinct.size(), contextObjects().size());
        // With the two values below, the 43 names the main QML file may use.
        QCOMPARE(contextObjects().size() + 2, 43);
        QCOMPARE(context->contextProperty(QStringLiteral("USING_LIBVKS")), QVariant(true));
        QCOMPARE(context->contextProperty(QStringLiteral("debugButtonsEnabled")), QVariant(false));
        // Beyond the class name, pages must get the very object that the root hands to C++
        // callers.
        QCOMPARE(context->contextProperty(QStringLiteral("globalRouter")).value<QObject *>(),
                 fixture.root->globalRouter());
    }

    void uncreatableTypesRefuseWithTheirReason_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("reason");

        // Each row is a whole QML document that tries to create one type; the reason need only be
        // part of the error text.
        QTest::newRow("message type") << QByteArray("import InfoConnectionsModel 1.0\nMessageType {}")
                                      << "Only enums";
        QTest::newRow("task list type") << QByteArray("import TaskListModel 1.0\nTaskListType {}") << "Only enums";
        QTest::newRow("geo status") << QByteArray("import VKSModel 1.0\nGeoStatusType {}") << "Only enums";
        QTest::newRow("marker roles") << QByteArray("import MapMarkerModel 1.0\nMapMarkerRoles {}") << "Only enums";
        QTest::newRow("string component")
            << QByteArray("import Components 1.0\nStringComponentViewModel {}") << "Component Type";
        QTest::newRow("button states")
            << QByteArray("import SingleChoiceButtonsFilterViewModel 1.0\nButtonStates {}") << "Only enums";
        QTest::newRow("slider filter") << QByteArray("import Filters 1.0\nSliderFilterViewModel {}") << "Filter Type";
        QTest::newRow("ways") << QByteArray("import TaskProgressViewModel 1.0\nWays {}") << "Only enums";
        QTest::newRow("attachment type") << QByteArray("import ViolationModel 1.0\nAttachmentType {}")
                                         << "Only enums";
        // The same class backs the edsViewModel context property: pages use that object and cannot
        // create another.
        QTest::newRow("signature") << QByteArray("import EDSViewModel 1.0\nEDSViewModel {}") << "Digital Signature";
    }

    void uncreatableTypesRefuseWithTheirReason()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, reason);

        RootFixture fixture;
        QQuickView view;
        fixture.root->setupView(&view);
        QQmlComponent component(view.engine());
        // The URL only gives the document a name and a base for relative addresses; the source
        // comes from the bytes, so no such file is needed.
        component.setData(qml, QUrl(QStringLiteral("file:///uncreatable.qml")));
        // create() returns null for a document with errors. Otherwise the caller owns the result,
        // so the unique_ptr frees it should a type turn out to be creatable.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        QVERIFY2(errorsOf(component).contains(reason), qPrintable(errorsOf(component)));
    }

    void buttonStatesAreReachableInTheirOwnModule()
    {
        RootFixture fixture;
        QQuickView view;
        fixture.root->setupView(&view);
        QQmlComponent component(view.engine());
        component.setData("import QtQuick 2.15\nimport SingleChoiceButtonsFilterViewModel 1.0\n"
                          "QtObject { property var states: [ButtonStates.Unselected, ButtonStates.ASC, "
                          "ButtonStates.DESC] }",
                          QUrl(QStringLiteral("file:///states.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(errorsOf(component)));
        // The names were read in the order Unselected, ASC, DESC, which fixes them at 0, 1 and 2;
        // reordering the enumerators fails here.
        QCOMPARE(object->property("states").toList(), QVariantList({0, 1, 2}));
    }

    void theSmokePageBindsTheWholeInterfaceWithoutWarnings()
    {
        RootFixture fixture;
        QQuickView view;
        fixture.root->setupView(&view);
        // Made after setupView() and before setSource(), so that messages from the smoke page's
        // own loading can be examined below.
        MessageCatcher catcher;
        view.setSource(Aurora::Application::pathTo(QStringLiteral("qml/smoke/InterfaceSmoke.qml")));
        // A failed compare returns from the test here, before the root object, null when loading
        // fails, is dereferenced.
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QQuickItem *smoke = view.rootObject();
        QCOMPARE(smoke->property("boundCount").toInt(), contextObjects().size());
        QCOMPARE(smoke->property("flags").toBool(), true);
        QCOMPARE(smoke->property("enumValues").toList(), QVariantList({3, 2, -1, 262, 3, 2, 3, 2, 4}));
        // Runs the event loop for 50 ms, giving warnings from drawing and queued work time to
        // arrive before they are counted.
        QTest::qWait(50);
        // The root's audio recorder reports, in its own time, that this machine has no codec for it.
        QList<MessageCatcher::Message> warnings = catcher.messagesOfType(QtWarningMsg);
        // remove_if moves the kept messages to the front and erase cuts off the rest. Only texts
        // containing QMediaRecorder:: are dropped; another warning still fails the test.
        warnings.erase(std::remove_if(warnings.begin(), warnings.end(),
                                      [](const MessageCatcher::Message &message) {
                                          return message.text.contains(QLatin1String("QMediaRecorder::"));
                                      }),
                       warnings.end());
        // The message argument can be evaluated even when the check holds, and first() needs a
        // non-empty list, hence the guard.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.isEmpty() ? QString() : warnings.first().text));
        QCOMPARE(catcher.count(QtCriticalMsg), 0);
    }

    void theForwardingProviderServesWhileItsTargetLives()
    {
        auto target = std::make_unique<ColourProvider>();
        // ColourProvider is both a QObject and an image provider, so the same pointer serves for
        // both arguments.
        ForwardingImageProvider forwarding(target.get(), target.get());
        QSize size;
        const QImage image = forwarding.requestImage(QStringLiteral("frame"), &size, QSize());
        QCOMPARE(image.size(), QSize(4, 3));
        QCOMPARE(size, QSize(4, 3));
        QCOMPARE(target->lastId, QStringLiteral("frame"));

        target.reset();
        // The target is already deleted while forwarding still exists, so the request must give a
        // null image without reaching for it.
        QVERIFY(forwarding.requestImage(QStringLiteral("frame"), &size, QSize()).isNull());
    }

    void viewsComeAndGoBeforeTheRootWithoutADoubleDelete()
    {
        // Run under AddressSanitizer, a provider deleted by an engine and again by its owner shows here.
        RootFixture fixture;
        // Two rounds against one root: each view dies with its engine at the end of the body, and
        // the next setup must still succeed.
        for (int i = 0; i < 2; ++i) {
            auto view = std::make_unique<QQuickView>();
            fixture.root->setupView(view.get());
            // A view without a source reports Null, so Ready shows that setupView() has itself
            // loaded a page.
            QCOMPARE(view->status(), QQuickView::Ready);
            QVERIFY(view->engine()->imageProvider(QStringLiteral("remoteimageprovider")));
        }
        // The fixture's destructor resets this pointer again, which does nothing once it is empty.
        fixture.root.reset();
    }
};

TELVARION_TEST(QmlInterfaceTest)
#include "QmlInterfaceTest.moc"
