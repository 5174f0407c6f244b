#pragma once

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

/** Draws codes for the tests with the barcode library's own writer. */
namespace TestBarcodes {

inline QImage make(ZXing::BarcodeFormat format, const std::string &text, int width, int height)
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(format).setMargin(10).encode(text, width, height);
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return image;
}

inline QImage qrCode(const std::string &text, int side = 300)
{
    return make(ZXing::BarcodeFormat::QRCode, text, side, side);
}

/** A white frame of the size with the code drawn at the position. */
inline QImage frameWith(const QImage &code, const QSize &size, const QPoint &position)
{
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter(&frame).drawImage(position, code);
    return frame;
}

inline QImage turnedQuarter(const QImage &image)
{
    return image.transformed(QTransform().rotate(90));
}

} // namespace TestBarcodes
