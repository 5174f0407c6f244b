// The library's text() gives UTF-8 only with this set before its headers.
#define ZX_USE_UTF8

#include "device/barcode/Decoder.h"
#include "device/barcode/zxing/BarcodeReaderModule.h"

#include <ZXing/ReadBarcode.h>

#include <exception>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Translates by name, so Decoder's numbers stay fixed whatever values the library gives its
// formats. DataBar becomes Rss14 and DataBarExpanded becomes RssExpanded. A format without a case
// becomes NoFormat, and its text is still handed over, with format 0.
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

ZXing::DecodeHints makeHints()
{
    using F = ZXing::BarcodeFormat;
    ZXing::DecodeHints hints;
    // Only the formats named here are searched for; a new one needs an entry here and a case in
    // ownFormat.
    hints.setFormats(F::UPCA | F::UPCE | F::EAN8 | F::EAN13 | F::DataBar | F::Code39 | F::Code93 | F::Code128
                     | F::ITF | F::Codabar | F::QRCode | F::DataMatrix | F::Aztec | F::PDF417);
    hints.setBinarizer(ZXing::Binarizer::GlobalHistogram);
    // The scanner turns each frame itself and asks for a new one when nothing is found.
    hints.setTryHarder(false);
    hints.setTryRotate(false);
    return hints;
}

} // namespace

// C linkage keeps the exported name unmangled and so equal to BarcodeReaderModule::readSymbol; the
// two must be renamed together.
extern "C" __attribute__((visibility("default"))) bool telvarion_barcode_read(const unsigned char *grey, int width,
                                                                              int height, TelvarionBarcodeFound found,
                                                                              void *context)
{
    if (!grey || width <= 0 || height <= 0 || !found)
        return false;
    // Read only after being made: every scan's thread may share them.
    static const ZXing::DecodeHints hints = makeHints();
    try {
        // The view points into grey without copying it, so the buffer must hold width times height
        // bytes, with no padding between rows, until the reading ends.
        const ZXing::ImageView view(grey, width, height, ZXing::ImageFormat::Lum);
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid())
            return false;
        std::vector<double> corners;
        for (const auto &corner : result.position()) {
            corners.push_back(corner.x);
            corners.push_back(corner.y);
        }
        const std::string text = result.text();
        // Text and corners live only until this function returns, so the receiver must copy what
        // it keeps. Four corners make eight doubles and a count of 4.
        found(context, text.data(), static_cast<int>(text.size()), corners.data(), static_cast<int>(corners.size() / 2),
              ownFormat(result.format()));
        return true;
    } catch (const std::exception &) {
        // A frame the library cannot read is a frame without a code.
        return false;
    }
}

// A lookup by symbol name carries no type, so without this check a changed parameter list would
// show only as a bad call at run time.
static_assert(std::is_same<decltype(&telvarion_barcode_read), TelvarionBarcodeRead>::value,
              "the entry point has the module's type");
