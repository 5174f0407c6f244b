#pragma once

// Reading and rewriting EXIF blocks lives in a module of its own, loaded when a photo's tags are first
// written or removed: libexif is then mapped only once a photo is stamped, never while the program
// shows its first page. This is the module's whole interface. The paths are the file system's bytes;
// every failure is logged with its reason and the file is left as it was; the file is written
// again only when the disk takes every byte of it.

extern "C" {

/** How a change of a tag ended. */
enum TelvarionExifResult {
    TelvarionExifDone = 0,
    /** Read, tag or encoding refused: the file is no photo the tag can be changed in. */
    TelvarionExifFailed = 1,
    /** The device has no room to write the file again. */
    TelvarionExifNoRoom = 2,
};

/** Sets the tag (a libexif tag name) of the IFD and saves to outputFile. */
typedef int (*TelvarionExifWriteTag)(const char *inputFile, const char *ifdName, const char *tagName,
                                     const char *value, const char *outputFile);

/** Removes the tag when present and saves to outputFile either way. */
typedef int (*TelvarionExifRemoveTag)(const char *inputFile, const char *ifdName, const char *tagName,
                                      const char *outputFile);
}

namespace ExifTagModule {
constexpr const char *writeSymbol = "telvarion_exif_write_tag";
constexpr const char *removeSymbol = "telvarion_exif_remove_tag";
} // namespace ExifTagModule
