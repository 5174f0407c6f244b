/*
 * Converts between paper template formats and their words; the round trip is exact for the three
 * known words, while "DOCX" or an empty text becomes Pdf.
 */
#include "PaperTemplateFormat.h"

PaperTemplateFormat paperTemplateFormatFromString(const QString &word)
{
    if (word == QLatin1String("docx"))
        return PaperTemplateFormat::Docx;
    if (word == QLatin1String("rtf"))
        return PaperTemplateFormat::Rtf;
    return PaperTemplateFormat::Pdf;
}

QString paperTemplateFormatToString(PaperTemplateFormat format)
{
    switch (format) {
    case PaperTemplateFormat::Docx:
        return QStringLiteral("docx");
    case PaperTemplateFormat::Pdf:
        return QStringLiteral("pdf");
    case PaperTemplateFormat::Rtf:
        return QStringLiteral("rtf");
    }
    // Reached only with a number outside the enumeration that was cast to the type.
    return QString();
}
