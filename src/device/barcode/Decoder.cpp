#include "Decoder.h"

#include "ImageSource.h"
#include "common/modules/ModuleLibrary.h"
#include "device/barcode/zxing/BarcodeReaderModule.h"

#include <QDebug>
#include <QImage>

#include <array>

namespace {

const std::array<const char *, 19> formatNames = {
    nullptr,      "AZTEC",   "CODABAR", "CODE_39",      "CODE_93",  "CODE_128", "DATA_MATRIX",
    "EAN_8",      "EAN_13",  "ITF",     "MAXICODE",     "PDF_417",  "QR_CODE",  "RSS_14",
    "RSS_EXPANDED", "UPC_A", "UPC_E",   "UPC_EAN_EXTENSION", "ASSUME_GS1",
};

/** The module's entry point, looked up once per process; a failed look-up is kept with its reason. */
struct ReaderModule
{
    TelvarionBarcodeRead read = nullptr;
    QString error;
};

ReaderModule loadReaderModule()
{
    ReaderModule module;
    QFunctionPointer read = nullptr;
    if (ModuleLibrary::load(QStringLiteral("libtelvarion_barcode.so"), {{BarcodeReaderModule::readSymbol, &read}},
                            module.error))
        module.read = reinterpret_cast<TelvarionBarcodeRead>(read);
    else
        qWarning().noquote() << QStringLiteral("Barcodes cannot be read: %1").arg(module.error);
    return module;
}

// Loaded when a scan starts or on the first decoded frame, by whichever thread comes first; the look-up
// happens once and a failure is logged once, not for every frame of every scan.
const ReaderModule &readerModule()
{
    static const ReaderModule module = loadReaderModule();
    return module;
}

void takeFound(void *context, const char *text, int textSize, const double *corners, int cornerCount, int format)
{
    QList<QPointF> points;
    for (int corner = 0; corner < cornerCount; ++corner)
        points.append(QPointF(corners[2 * corner], corners[2 * corner + 1]));
    *static_cast<Decoder::Result *>(context) = Decoder::Result(QString::fromUtf8(text, textSize), points, format);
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

// The library is loaded by the first decode or by isAvailable, not by a decoder's construction.
Decoder::Decoder() = default;

Decoder::~Decoder() = default;

Decoder::Result Decoder::decode(const QImage &image)
{
    return decode(ImageSource(image));
}

Decoder::Result Decoder::decode(const ImageSource &source)
{
    if (source.width() <= 0 || source.height() <= 0)
        return {};
    const TelvarionBarcodeRead read = readerModule().read;
    if (!read)
        return {};
    const QByteArray grey = source.getMatrix();
    Result result;
    if (!read(reinterpret_cast<const unsigned char *>(grey.constData()), source.width(), source.height(), &takeFound,
              &result))
        return {};
    return result;
}

bool Decoder::isAvailable(QString *error)
{
    const ReaderModule &module = readerModule();
    if (error)
        *error = module.error;
    return module.read != nullptr;
}

QString Decoder::formatName(int format)
{
    if (format <= 0 || format >= static_cast<int>(formatNames.size()))
        return {};
    return QString::fromLatin1(formatNames[static_cast<size_t>(format)]);
}
