#pragma once

#include <libexif/exif-ifd.h>
#include <libexif/exif-tag.h>

/**
 * The settings of one run of the EXIF tool library, passed by value. The two texts are pointers to
 * NUL-terminated bytes owned by the caller for the length of the call.
 */
struct ExifParams
{
    ExifTag tag = static_cast<ExifTag>(0xffff); // 0xffff: no tag
    ExifIfd ifd = EXIF_IFD_COUNT;               // EXIF_IFD_COUNT (5): no IFD
    unsigned int machineReadable = 0;
    unsigned int reserved = 0;
    unsigned int width = 80;
    const char *inputFile = nullptr;
    const char *setValue = nullptr;
    unsigned int forceSave = 0;
};
