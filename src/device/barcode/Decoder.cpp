// The library's text() gives UTF-8 only with this set before its headers.
#define ZX_USE_UTF8

#include "Decoder.h"

#include "ImageSource.h"

#include <ZXing/ReadBarcode.h>

#include <QImage>

#include <array>

namespace {

const std::array<const char *, 19> formatNames = {
    nullptr,      "AZTEC",   "CODABAR", "CODE_39",      "CODE_93",  "CODE_128", "DATA_MATRIX",
    "EAN_8",      "EAN_13",  "ITF",     "MAXICODE",     "PDF_417",  "QR_CODE",  "RSS_14",
    "RSS_EXPANDED", "UPC_A", "UPC_E",   "UPC_EAN_EXTENSION", "ASSUME_GS1",
};

int ownFormat(ZXing::BarcodeFormat format)
{
    using F = ZXing::BarcodeFormat;
    switch (format) {
    case F::Aztec: return Decoder::Aztec;
    case F::Codabar: return Decoder::Codabar;
    case F::Code39: return Decoder::Code39;
    case F::Code93: return Decoder::Code93;
    case F::Code128: return Decoder::Code128;
    case F::DataMatrix: return Decoder::DataMatrix;
    case F::EAN8: return Decoder::Ean8;
    case F::EAN13: return Decoder::Ean13;
    case F::ITF: return Decoder::Itf;
    case F::MaxiCode: return Decoder::MaxiCode;
    case F::PDF417: return Decoder::Pdf417;
    case F::QRCode: return Decoder::QrCode;
    case F::DataBar: return Decoder::Rss14;
    case F::DataBarExpanded: return Decoder::RssExpanded;
    case F::UPCA: return Decoder::UpcA;
    case F::UPCE: return Decoder::UpcE;
    default: return Decoder::NoFormat;
    }
}

} // namespace

struct Decoder::Result::Data
{
    QString text;
    QList<QPointF> points;
    int format = 0;
    QString formatName;
};

Decoder::Result::Result(const QString &text, const QList<QPointF> &points, int format)
    : m_data(std::make_shared<const Data>(Data{text, points, format, Decoder::formatName(format)}))
{
}

QString Decoder::Result::text() const
{
    return m_data ? m_data->text : QString();
}

QList<QPointF> Decoder::Result::points() const
{
    return m_data ? m_data->points : QList<QPointF>();
}

int Decoder::Result::format() const
{
    return m_data ? m_data->format : 0;
}

QString Decoder::Result::formatName() const
{
    return m_data ? m_data->formatName : QString();
}

struct Decoder::Private
{
    ZXing::DecodeHints hints;
};

Decoder::Decoder()
    : d(std::make_unique<Private>())
{
    using F = ZXing::BarcodeFormat;
    d->hints.setFormats(F::UPCA | F::UPCE | F::EAN8 | F::EAN13 | F::DataBar | F::Code39 | F::Code93 | F::Code128
                        | F::ITF | F::Codabar | F::QRCode | F::DataMatrix | F::Aztec | F::PDF417);
    d->hints.setBinarizer(ZXing::Binarizer::GlobalHistogram);
    // The scanner turns each frame itself and asks for a new one when nothing is found.
    d->hints.setTryHarder(false);
    d->hints.setTryRotate(false);
}

Decoder::~Decoder() = default;

Decoder::Result Decoder::decode(const QImage &image)
{
    return decode(ImageSource(image));
}

Decoder::Result Decoder::decode(const ImageSource &source)
{
    if (source.width() <= 0 || source.height() <= 0)
        return {};
    const QByteArray grey = source.getMatrix();
    const ZXing::ImageView view(reinterpret_cast<const uint8_t *>(grey.constData()), source.width(),
                                source.height(), ZXing::ImageFormat::Lum);
    try {
        const ZXing::Result found = ZXing::ReadBarcode(view, d->hints);
        if (!found.isValid())
            return {};
        QList<QPointF> points;
        for (const auto &corner : found.position())
            points.append(QPointF(corner.x, corner.y));
        return Result(QString::fromStdString(found.text()), points, ownFormat(found.format()));
    } catch (const std::exception &) {
        // A frame the library cannot read is a frame without a code.
        return {};
    }
}

QString Decoder::formatName(int format)
{
    if (format <= 0 || format >= static_cast<int>(formatNames.size()))
        return {};
    return QString::fromLatin1(formatNames[static_cast<size_t>(format)]);
}
