#pragma once

#include <QImage>
#include <QObject>
#include <QQmlParserStatus>

/**
 * Serves the one picture it holds through an image URL of the QML engine that created it, so that an
 * image element can show a picture held in a property.
 */
class HarbourSingleImageProvider : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QString source READ source NOTIFY sourceChanged)

public:
    class Private;
    class ImageProvider;

    explicit HarbourSingleImageProvider(QObject *parent = nullptr);
    ~HarbourSingleImageProvider() override;

    QImage image() const;
    void setImage(const QImage &image);
    QString source() const;

    Q_INVOKABLE void clear();

    void classBegin() override;
    void componentComplete() override;

signals:
    void imageChanged();
    void sourceChanged();

private:
    Private *d;
};
