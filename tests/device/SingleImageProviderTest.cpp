/*
 * Checks that HarbourSingleImageProvider publishes its picture to a QML engine under an image URL
 * and keeps that URL, the engine's provider list and its change signals in step. create() builds
 * the object through the engine and writes a picture before completion, the way a QML binding
 * would; served() then asks the engine for the picture behind a URL, as an image element does. The
 * tests go on to replace, remove and clear the picture and watch which signals fire and which
 * providers remain. The last one destroys the engine before the object.
 */
#include "EventWait.h"
#include "TestRegistry.h"

#include "device/DeviceQmlTypes.h"
#include "device/HarbourSingleImageProvider.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QImage filled(const QColor &colour)
{
    // Eight by four, so the width an image element reports can be told from the height.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QString providerId(const QString &source)
{
    // In an image URL the host part is the provider's id, the key under which the engine finds it.
    return QUrl(source).host(QUrl::FullyDecoded);
}

// What the engine serves at the source URL.
QImage served(QQmlEngine &engine, const QString &source)
{
    // The engine returns the base type; the cast holds because the provider registered under this
    // id is a QQuickImageProvider. A removed provider stays null through the cast.
    auto *provider = static_cast<QQuickImageProvider *>(engine.imageProvider(providerId(source)));
    if (!provider)
        return {};
    QSize size;
    // An empty requested size asks for no scaling, so the result can be compared with the original
    // picture.
    return provider->requestImage(QStringLiteral("image"), &size, QSize());
}

} // namespace

class SingleImageProviderTest : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

    // Made by the engine, with a picture written before the component completes.
    std::unique_ptr<HarbourSingleImageProvider> create(const QImage &image, QSignalSpy **sourceChanges = nullptr)
    {
        QQmlComponent component(&m_engine);
        component.setData("import ImageProvider 1.0\nSingleImageProvider {}", QUrl());
        // beginCreate() leaves the object incomplete, which opens the gap in which the spy is
        // attached and the picture written.
        std::unique_ptr<HarbourSingleImageProvider> object(
            qobject_cast<HarbourSingleImageProvider *>(component.beginCreate(m_engine.rootContext())));
        if (!object)
            return nullptr;
        // Attached before the write so no signal is missed. The caller takes ownership of the spy.
        if (sourceChanges)
            *sourceChanges = new QSignalSpy(object.get(), &HarbourSingleImageProvider::sourceChanged);
        object->setImage(image);
        component.completeCreate();
        return object;
    }

private slots:
    void initTestCase()
    {
        // The import in the QML snippets resolves only after registration, so this runs once ahead
        // of the tests.
        registerDeviceQmlTypes();
    }

    void pictureWrittenBeforeCompletionIsPublishedThen()
    {
        QSignalSpy *changes = nullptr;
        auto object = create(filled(Qt::red), &changes);
        QVERIFY(object);
        std::unique_ptr<QSignalSpy> sourceChanges(changes);
        // One signal for writing and completing together: the early write is not announced
        // separately.
        QCOMPARE(sourceChanges->count(), 1);
        // The id is a fixed name, an address in hex and a number; the number keeps URLs apart when
        // an address is used again.
        QVERIFY2(QRegularExpression(QStringLiteral("^image://HarbourSingleImageProvider0x[0-9a-f]+-[0-9]+/image$"))
                     .match(object->source())
                     .hasMatch(),
                 qPrintable(object->source()));
        QCOMPARE(served(m_engine, object->source()), filled(Qt::red));

        // An image element loads it from that URL.
        QQmlComponent image(&m_engine);
        image.setData("import QtQuick 2.0\nImage { asynchronous: false }", QUrl());
        std::unique_ptr<QObject> element(image.create());
        QVERIFY(element);
        element->setProperty("source", object->source());
        // Status 1 is Image.Ready.
        TRY_COMPARE(element->property("status").toInt(), 1);
        QCOMPARE(element->property("implicitWidth").toReal(), 8.0);
    }

    void newPictureReplacesProviderAndSource()
    {
        auto object = create(filled(Qt::red));
        const QString first = object->source();
        QSignalSpy sourceChanges(object.get(), &HarbourSingleImageProvider::sourceChanged);
        QSignalSpy imageChanges(object.get(), &HarbourSingleImageProvider::imageChanged);

        object->setImage(filled(Qt::blue));
        QCOMPARE(sourceChanges.count(), 1);
        QCOMPARE(imageChanges.count(), 1);
        // Also when the new provider happens to get the old one's address.
        QVERIFY(object->source() != first);
        // The old provider leaves the engine with its URL, so replaced pictures do not pile up
        // there.
        QCOMPARE(m_engine.imageProvider(providerId(first)), nullptr);
        QCOMPARE(served(m_engine, object->source()), filled(Qt::blue));

        // Two objects in one engine never share a provider.
        auto other = create(filled(Qt::blue));
        QVERIFY(other->source() != object->source());
    }

    void nullPictureRemovesTheProvider()
    {
        auto object = create(filled(Qt::red));
        const QString source = object->source();
        QSignalSpy sourceChanges(object.get(), &HarbourSingleImageProvider::sourceChanged);
        QSignalSpy imageChanges(object.get(), &HarbourSingleImageProvider::imageChanged);

        object->setImage(QImage());
        QCOMPARE(imageChanges.count(), 1);
        // The URL text stays as it was and only the provider behind it goes, so sourceChanged is
        // silent here.
        QCOMPARE(sourceChanges.count(), 0);
        QCOMPARE(object->source(), source);
        QCOMPARE(m_engine.imageProvider(providerId(source)), nullptr);
    }

    void clearEmitsOnlyWhenThereIsAPicture()
    {
        auto object = create(filled(Qt::red));
        const QString source = object->source();
        QSignalSpy sourceChanges(object.get(), &HarbourSingleImageProvider::sourceChanged);
        QSignalSpy imageChanges(object.get(), &HarbourSingleImageProvider::imageChanged);

        object->clear();
        // Unlike writing a null picture, clear() also announces the source, although its text
        // stays the same.
        QCOMPARE(sourceChanges.count(), 1);
        QCOMPARE(imageChanges.count(), 1);
        QVERIFY(object->image().isNull());
        QCOMPARE(object->source(), source);
        QCOMPARE(m_engine.imageProvider(providerId(source)), nullptr);

        // With no picture left, a second call emits nothing.
        object->clear();
        QCOMPARE(sourceChanges.count(), 1);
        QCOMPARE(imageChanges.count(), 1);
    }

    void outlivesItsEngine()
    {
        auto engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        component.setData("import ImageProvider 1.0\nSingleImageProvider {}", QUrl());
        std::unique_ptr<QObject> created(component.create());
        auto *object = qobject_cast<HarbourSingleImageProvider *>(created.get());
        QVERIFY(object);
        object->setImage(filled(Qt::red));
        QVERIFY(!object->source().isEmpty());

        engine.reset();
        QSignalSpy sourceChanges(object, &HarbourSingleImageProvider::sourceChanged);
        // Without an engine there is nowhere to publish, so the write must pass without a new
        // source.
        object->setImage(filled(Qt::blue));
        QCOMPARE(sourceChanges.count(), 0);
        // Destroyed by hand so that the destructor runs within the test, with the engine already
        // gone.
        created.reset();
    }
};

TELVARION_TEST(SingleImageProviderTest)
#include "SingleImageProviderTest.moc"
