#include "HarbourSingleImageProvider.h"

#include "HarbourSingleImageProviderPrivate.h"

#include <QQmlContext>
#include <QQmlEngine>

HarbourSingleImageProvider::ImageProvider::ImageProvider(const QImage &image)
    : QQuickImageProvider(QQmlImageProviderBase::Image)
    , m_image(image)
{
}

QImage HarbourSingleImageProvider::ImageProvider::requestImage(const QString &, QSize *size, const QSize &)
{
    // The id and the requested size are ignored, so any URL under this provider gets the full
    // picture.
    if (size)
        *size = m_image.size();
    return m_image;
}

HarbourSingleImageProvider::Private::Private(HarbourSingleImageProvider *parent)
    : QObject(parent)
{
}

void HarbourSingleImageProvider::Private::publish()
{
    auto *provider = new ImageProvider(m_image);
    // A new provider may get the address of one removed before; the serial keeps every URL new, so
    // that image elements do not show a cached older picture.
    static int serial = 0;
    m_providerId = QString::asprintf("HarbourSingleImageProvider%p-%d", static_cast<void *>(provider), ++serial);
    m_source = QStringLiteral("image://%1/%2").arg(m_providerId, QStringLiteral("image"));
    // The engine takes ownership of the provider and deletes it on removal or at its own end, so
    // it must not be deleted here.
    m_engine->addImageProvider(m_providerId, provider);
}

void HarbourSingleImageProvider::Private::removeProvider()
{
    if (m_engine && !m_providerId.isEmpty())
        m_engine->removeImageProvider(m_providerId);
}

bool HarbourSingleImageProvider::Private::attachToEngine(QQmlEngine *engine)
{
    if (m_engine) {
        // The old provider must go while m_engine still points to its engine. The disconnect then
        // keeps the later end of that engine from clearing the new pointer.
        removeProvider();
        m_providerId.clear();
        m_engine->disconnect(this);
    }
    m_engine = engine;
    if (!m_engine)
        return false;
    connect(m_engine, &QObject::destroyed, this, &Private::onEngineDied);
    // False here means that no URL was made; the engine is kept, so a later setImage can publish
    // to it.
    if (m_image.isNull())
        return false;
    publish();
    return true;
}

void HarbourSingleImageProvider::Private::onEngineDied()
{
    // The engine has deleted its providers itself.
    m_engine = nullptr;
    m_providerId.clear();
}

HarbourSingleImageProvider::HarbourSingleImageProvider(QObject *parent)
    : QObject(parent)
    , d(new Private(this))
{
}

HarbourSingleImageProvider::~HarbourSingleImageProvider()
{
    // Without this the engine would keep the provider, and its picture, after this object is gone.
    d->removeProvider();
}

QImage HarbourSingleImageProvider::image() const
{
    return d->m_image;
}

void HarbourSingleImageProvider::setImage(const QImage &image)
{
    d->removeProvider();
    d->m_image = image;
    if (d->m_engine && !image.isNull()) {
        d->publish();
        emit sourceChanged();
    }
    emit imageChanged();
}

QString HarbourSingleImageProvider::source() const
{
    return d->m_source;
}

void HarbourSingleImageProvider::clear()
{
    if (d->m_image.isNull())
        return;
    d->removeProvider();
    d->m_image = QImage();
    emit sourceChanged();
    emit imageChanged();
}

void HarbourSingleImageProvider::classBegin()
{
}

void HarbourSingleImageProvider::componentComplete()
{
    QQmlContext *context = QQmlEngine::contextForObject(this);
    if (context && d->attachToEngine(context->engine()))
        emit sourceChanged();
}
