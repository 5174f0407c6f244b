#include "common/media/exif/ExifTagModule.h"
#include "common/utils/KeptFile.h"
#include "platform/exif/ExifActions.h"

#include <QDebug>
#include <QFile>

#include <libexif/exif-content.h>
#include <libexif/exif-loader.h>
#include <libexif/exif-log.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

const ExifLogCode ownErrorCode = static_cast<ExifLogCode>(-1);

/** Handed to the log function of one run; `error` is tested after each step. */
struct ExifLogFlags
{
    unsigned char debug = 0;
    unsigned char ignoreCorrupted = 0;
    unsigned char corrupted = 0;
    unsigned char error = 0;
};

void exifLogCallback(ExifLog *, ExifLogCode code, const char *domain, const char *format, va_list arguments,
                     void *data)
{
    auto *flags = static_cast<ExifLogFlags *>(data);
    flags->corrupted = 0;

    char text[1024];
    if (std::vsnprintf(text, sizeof text, format, arguments) < 0)
        return;
    const auto info = [&] { qInfo().noquote() << QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(domain),
                                                                              QString::fromLocal8Bit(text)); };
    const auto warning = [&] {
        qWarning().noquote() << QStringLiteral("%1 %2 %3: %4")
                                    .arg(QString::fromLocal8Bit(exif_log_code_get_title(code)),
                                         QString::fromLocal8Bit(exif_log_code_get_message(code)),
                                         QString::fromLocal8Bit(domain), QString::fromLocal8Bit(text));
    };

    // Own failures arrive as -1, outside the enumeration's values: reading the parameter as the
    // enumeration would be undefined, so its bytes are read as the int that the C library passed.
    static_assert(sizeof(code) == sizeof(int), "libexif passes its log codes as int");
    int rawCode = 0;
    std::memcpy(&rawCode, &code, sizeof rawCode);
    switch (rawCode) {
    case -1:
        flags->error = 1;
        qWarning().noquote() << QString::fromLocal8Bit(text);
        break;
    case EXIF_LOG_CODE_NONE:
        info();
        break;
    case EXIF_LOG_CODE_NO_MEMORY:
        flags->error = 1;
        warning();
        break;
    case EXIF_LOG_CODE_CORRUPT_DATA:
        flags->corrupted = 1;
        if (flags->ignoreCorrupted)
            break;
        if (!flags->debug)
            flags->error = 1;
        warning();
        break;
    default: // debug and codes libexif may add later
        if (flags->debug)
            info();
        break;
    }
}

[[nodiscard]] int runExifAction(ExifParams params, bool removeTag, const char *outputFile)
{
    ExifLogFlags flags;
    ExifLog *log = exif_log_new();
    exif_log_set_func(log, exifLogCallback, &flags);

    ExifLoader *loader = exif_loader_new();
    exif_loader_log(loader, log);
    exif_loader_write_file(loader, params.inputFile);
    ExifData *data = exif_loader_get_data(loader);
    exif_loader_unref(loader);
    // libexif reports a JPEG without EXIF as corrupt data; the missing block is the clearer reason.
    if (!data) {
        exif_log(log, ownErrorCode, "exif", "'%s' is not readable or does not contain EXIF data!", params.inputFile);
        exif_log_free(log);
        return TelvarionExifFailed;
    }
    if (flags.error) {
        exif_data_unref(data);
        exif_log_free(log);
        return TelvarionExifFailed;
    }

    const bool noTag = params.tag == static_cast<ExifTag>(0xffff);
    if (params.setValue) {
        action_set_value(data, log, params);
    } else if (removeTag) {
        // An IFD outside libexif's list addresses no content: nothing to remove.
        const bool present = params.ifd >= EXIF_IFD_0 && params.ifd < EXIF_IFD_COUNT
            && exif_content_get_entry(data->ifd[params.ifd], params.tag);
        if (present)
            action_remove_tag(data, log, params);
    } else if (noTag) {
        if (params.machineReadable)
            action_tag_list_machine(data, params);
        else
            action_tag_list(data, params);
    } else {
        action_show_tag(data, log, params);
    }

    int result = flags.error ? TelvarionExifFailed : TelvarionExifDone;
    if (result == TelvarionExifDone && (removeTag || params.forceSave || params.setValue)) {
        const QByteArray jpeg = action_save_data(data, log, params);
        if (flags.error || jpeg.isEmpty() || !outputFile) {
            result = TelvarionExifFailed;
        } else {
            // The photo is replaced only once the disk holds the whole of it.
            QString error;
            const KeptFile::Outcome written = KeptFile::writeWhole(QFile::decodeName(outputFile), jpeg, &error);
            if (written != KeptFile::Written)
                qWarning().noquote() << QStringLiteral("'%1' could not be written: %2")
                                            .arg(QFile::decodeName(outputFile), error);
            result = written == KeptFile::Written  ? TelvarionExifDone
                     : written == KeptFile::NoRoom ? TelvarionExifNoRoom
                                                   : TelvarionExifFailed;
        }
    }
    exif_data_unref(data);
    exif_log_free(log);
    return result;
}

// Names outside libexif's lists would address the wrong IFD or tag 0, so they are refused up front.
bool paramsFor(const char *ifdName, const char *tagName, ExifParams *params)
{
    params->ifd = exif_ifd_from_string(ifdName);
    params->tag = tagName ? exif_tag_from_name(tagName) : static_cast<ExifTag>(0);
    // Looked up in the IFD asked for: tag numbers 1 and 2 name other tags outside the GPS IFD.
    const char *knownName =
        params->ifd == EXIF_IFD_COUNT ? nullptr : exif_tag_get_name_in_ifd(params->tag, params->ifd);
    if (params->ifd == EXIF_IFD_COUNT || !tagName || !knownName || std::strcmp(knownName, tagName) != 0) {
        qWarning() << "Unknown EXIF IFD or tag:" << ifdName << tagName;
        return false;
    }
    return true;
}

[[nodiscard]] int runOnFile(const char *inputFile, const char *outputFile, const char *ifdName, const char *tagName,
                             const char *value, bool removeTag)
{
    ExifParams params;
    if (!paramsFor(ifdName, tagName, &params))
        return TelvarionExifFailed;
    params.inputFile = inputFile;
    params.setValue = value;
    return runExifAction(params, removeTag, outputFile);
}

} // namespace

// Nothing thrown in here crosses into the program: a failure is logged and comes back as its result.
extern "C" __attribute__((visibility("default"))) int telvarion_exif_write_tag(const char *inputFile,
                                                                               const char *ifdName,
                                                                               const char *tagName,
                                                                               const char *value,
                                                                               const char *outputFile)
{
    try {
        return runOnFile(inputFile, outputFile, ifdName, tagName, value, false);
    } catch (const std::exception &exception) {
        qWarning() << "Writing the EXIF tag failed:" << exception.what();
        return TelvarionExifFailed;
    }
}

extern "C" __attribute__((visibility("default"))) int telvarion_exif_remove_tag(const char *inputFile,
                                                                                const char *ifdName,
                                                                                const char *tagName,
                                                                                const char *outputFile)
{
    try {
        return runOnFile(inputFile, outputFile, ifdName, tagName, nullptr, true);
    } catch (const std::exception &exception) {
        qWarning() << "Removing the EXIF tag failed:" << exception.what();
        return TelvarionExifFailed;
    }
}
