#pragma once

// Reading and rewriting EXIF blocks lives in a module of its own, loaded when a photo's tags are first
// written or removed: libexif is then mapped only once a photo is stamped, never while the program
// shows its first page. This is the module's whole interface. The paths are the file system's bytes;
// every failure is logged with its reason and the file is left as it was.

extern "C" {

/** Sets the tag (a libexif tag name) of the IFD and saves to outputFile; false on any failure. */
typedef bool (*TelvarionExifWriteTag)(const char *inputFile, const char *ifdName, const char *tagName,
                                      const char *value, const char *outputFile);

/** Removes the tag when present and saves to outputFile either way; false on any failure. */
typedef bool (*TelvarionExifRemoveTag)(const char *inputFile, const char *ifdName, const char *tagName,
                                       const char *outputFile);
}

namespace ExifTagModule {
constexpr const char *writeSymbol = "telvarion_exif_write_tag";
constexpr const char *removeSymbol = "telvarion_exif_remove_tag";
} // namespace ExifTagModule
