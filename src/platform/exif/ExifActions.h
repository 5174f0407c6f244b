#pragma once

#include "platform/exif/ExifParams.h"

#include <QByteArray>

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>

// Stand-in for the phone platform's EXIF tool library: the same calls on libexif. Every failure is
// reported through the log with code -1, which the caller's log function treats as an error.

/** Sets the tag of the IFD to the text value, creating the entry when it is missing. */
void action_set_value(ExifData *data, ExifLog *log, ExifParams params);

/** Removes the tag from the IFD, or from every IFD when none is given. */
void action_remove_tag(ExifData *data, ExifLog *log, ExifParams params);

/** Prints the value of the tag to standard output. */
void action_show_tag(ExifData *data, ExifLog *log, ExifParams params);

/** Prints every entry as a table of the parameters' width. */
void action_tag_list(ExifData *data, ExifParams params);

/** Prints every entry as "IFD<tab>0xTAG<tab>value" lines. */
void action_tag_list_machine(ExifData *data, ExifParams params);

/**
 * The JPEG of the input file with the data as its only EXIF segment; every other segment is copied
 * unchanged. Empty on a failure. Writing it is the caller's: the caller knows what a write needs to hold.
 */
QByteArray action_save_data(ExifData *data, ExifLog *log, ExifParams params);

/** The IFD of the name that `exif_ifd_get_name` gives, or EXIF_IFD_COUNT for an unknown name. */
ExifIfd exif_ifd_from_string(const char *name);
