#pragma once

#include "HarbourSingleImageProvider.h"

#include <QQuickImageProvider>

class QQmlEngine;

/** Serves a copy of one picture whatever id and size are asked for; the engine owns it once added. */
class HarbourSingleImageProvider::ImageProvider : public QQuickImageProvider
{
public:
    explicit ImageProvider(const QImage &image);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QImage m_image;
};

class HarbourSingleImageProvider::Private : public QObject
{
    Q_OBJECT

public:
    explicit Private(HarbourSingleImageProvider *parent);

    /** Registers a new provider of the picture in the engine and points the source at it. */
    void publish();
    void removeProvider();
    /** Returns whether a provider was published. */
    bool attachToEngine(QQmlEngine *engine);

    QImage m_image;
    QString m_providerId;
    QString m_source;
    QQmlEngine *m_engine = nullptr;

private slots:
    void onEngineDied();
};
