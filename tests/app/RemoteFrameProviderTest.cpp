/*
 * Brings one frame from the conference fixture to a QML Image through the forwarding provider,
 * then takes the model away. The peer has to be admitted before the frame is pushed, and the frame
 * pushed before the Image asks for it. Afterwards the provider must outlive its source and give
 * null images.
 */
#include "../viewmodels/conference/ConferencePageFixture.h"
#include "EventWait.h"
#include "TestRegistry.h"

#include "app/ForwardingImageProvider.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSignalSpy>

using namespace ConferenceFixture;

// The conference's remote video reaches a page through the provider that an engine owns.
class RemoteFrameProviderTest : public QObject
{
    Q_OBJECT

private slots:
    void aPageShowsTheConferenceFrameUntilTheModelGoes()
    {
        ConferencePage control(controlPerson());
        RawPeer peer;
        QVERIFY(peer.join());
        // Set up before the activity starts, so that an early signal is not missed.
        QSignalSpy admitted(control.page.get(), &VKSModel::allowEnter);
        control.startActivity(QStringLiteral("act-1"));
        TRY_VERIFY(!peer.received("request-enter").isEmpty());
        peer.send(QStringLiteral(R"({"type":"allow-enter"})"));
        TRY_COMPARE(admitted.count(), 1);
        QImage frame(40, 10, QImage::Format_RGB32);
        frame.fill(Qt::red);
        control.api->pushFramesFromWorkerThread({frame});

        auto engine = std::make_unique<QQmlEngine>();
        // The engine takes ownership in addImageProvider(), so this raw pointer is not deleted
        // here and stays valid until engine.reset().
        auto *forwarding = new ForwardingImageProvider(control.page.get(), control.page.get());
        engine->addImageProvider(QStringLiteral("remoteimageprovider"), forwarding);
        QQmlComponent component(engine.get());
        component.setData("import QtQuick 2.15\nImage { source: \"image://remoteimageprovider/x\"; cache: false }",
                          QUrl(QStringLiteral("file:///frame.qml")));
        std::unique_ptr<QObject> image(component.create());
        QVERIFY(image);
        TRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        // The size can only match if the pushed 40 by 10 frame came through.
        QCOMPARE(image->property("sourceSize").toSize(), QSize(40, 10));

        // The model goes first; the engine's provider stays and answers with nothing.
        control.page.reset();
        QSize size;
        QVERIFY(engine->imageProvider(QStringLiteral("remoteimageprovider")));
        QVERIFY(forwarding->requestImage(QStringLiteral("x"), &size, QSize()).isNull());
        // The QML object goes before the engine it was created in.
        image.reset();
        engine.reset();
    }
};

TELVARION_TEST(RemoteFrameProviderTest)
#include "RemoteFrameProviderTest.moc"
