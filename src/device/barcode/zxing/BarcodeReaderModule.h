#pragma once

// Reading barcodes lives in a module of its own, loaded when the first frame of a scan is decoded: the
// decoding library is then mapped only once an inspector scans a code, never while the program shows
// its first page. This is the module's whole interface.

extern "C" {

/**
 * Receives the code found in a picture: its text in UTF-8 (textSize bytes), its corners as x, y pairs
 * in the picture's pixels (cornerCount corners) and the format as one of Decoder's own numbers.
 */
typedef void (*TelvarionBarcodeFound)(void *context, const char *text, int textSize, const double *corners,
                                      int cornerCount, int format);

/**
 * Reads one code from a grey picture of one byte per pixel, rows of width bytes; true when one was found
 * and handed to found, false when the picture holds none the decoder can read. Never throws.
 */
typedef bool (*TelvarionBarcodeRead)(const unsigned char *grey, int width, int height, TelvarionBarcodeFound found,
                                     void *context);
}

namespace BarcodeReaderModule {
constexpr const char *readSymbol = "telvarion_barcode_read";
} // namespace BarcodeReaderModule
