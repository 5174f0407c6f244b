/*
 * Prepares a grabbed picture for the barcode decoder and carries the found points back. upright
 * cuts and turns the view-finder area; decode works on a smaller copy if needed, tries a second
 * orientation and maps the points to the upright picture. drawMarkers can therefore paint them
 * there without further conversion.
 */
#include "BarcodeFrame.h"

#include <QPainter>
#include <QTransform>

namespace BarcodeFrame {

namespace {

QImage turned(const QImage &image, int degrees)
{
    // QImage::transformed moves the result back to the origin, so a quarter turn of a w by h
    // picture gives h by w with nothing cut off.
    QTransform transform;
    transform.translate(image.width() / 2, image.height() / 2);
    transform.rotate(degrees);
    return image.transformed(transform, Qt::FastTransformation);
}

} // namespace

QImage upright(const QImage &frame, int rotation, const QRect &viewFinderRect)
{
    const int w = frame.width();
    const int h = frame.height();
    const int x1 = viewFinderRect.left();
    const int y1 = viewFinderRect.top();
    const int x2 = viewFinderRect.right();
    const int y2 = viewFinderRect.bottom();
    // Inclusive pixel coordinates: the last column is w - 1, the last row h - 1.
    switch (rotation % 360) {
    // With a 100 by 200 frame and a rectangle of x 20 to 59, y 10 to 29, this cuts columns 70 to
    // 89 and rows 20 to 59; the turn makes that 40 by 20 again. A null rectangle stays null
    // through this arithmetic, and copy then takes the whole frame.
    case 90:
        return turned(frame.copy(QRect(QPoint(w - 1 - y2, x1), QPoint(w - 1 - y1, x2))), -90);
    case 180:
        return turned(frame.copy(QRect(QPoint(w - 1 - x2, h - 1 - y2), QPoint(w - 1 - x1, h - 1 - y1))), 180);
    case 270:
        return turned(frame.copy(QRect(QPoint(y1, h - 1 - x2), QPoint(y2, h - 1 - x1))), 90);
    default:
        return frame.copy(viewFinderRect);
    }
}

Decoder::Result decode(Decoder &decoder, const QImage &upright)
{
    QImage scaled = upright;
    float factor = 1.0f;
    if (upright.width() > maxDecodedSide || upright.height() > maxDecodedSide) {
        // The longer side is brought to the limit and the other follows in proportion: 1600 by
        // 1200 becomes 800 by 600 with factor 2.
        if (upright.height() > upright.width()) {
            scaled = upright.scaledToHeight(maxDecodedSide, Qt::SmoothTransformation);
            factor = static_cast<float>(upright.height()) / maxDecodedSide;
        } else {
            scaled = upright.scaledToWidth(maxDecodedSide, Qt::SmoothTransformation);
            factor = static_cast<float>(upright.width()) / maxDecodedSide;
        }
    }

    Decoder::Result result = decoder.decode(scaled);
    bool fromTurned = false;
    int turnedWidth = 0;
    if (!result.isValid()) {
        const QImage turnedImage = turned(scaled, 90);
        result = decoder.decode(turnedImage);
        fromTurned = true;
        turnedWidth = turnedImage.width();
    }
    if (!result.isValid() || (factor <= 1.0f && !fromTurned))
        return result;

    QList<QPointF> mapped;
    for (QPointF point : result.points()) {
        // Undoes the quarter turn before the scaling: with 800 by 600 turned to 600 by 800, the
        // point (100, 300) goes back to (300, 500), and factor 2 makes it (600, 1000).
        if (fromTurned)
            point = QPointF(point.y(), turnedWidth - point.x());
        mapped.append(point * factor);
    }
    return Decoder::Result(result.text(), mapped, result.format());
}

void drawMarkers(QImage &image, const QList<QPointF> &points, const QColor &color)
{
    if (image.isNull() || points.isEmpty())
        return;
    QPainter painter(&image);
    painter.setPen(color);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    for (const QPointF &point : points) {
        const int x = qRound(point.x());
        const int y = qRound(point.y());
        // Two bars, 6 pixels thick and 30 long, crossing at the point.
        painter.fillRect(QRect(QPoint(x - 3, y - 15), QPoint(x + 2, y + 14)), color);
        painter.fillRect(QRect(QPoint(x - 15, y - 3), QPoint(x + 14, y + 2)), color);
    }
}

} // namespace BarcodeFrame
