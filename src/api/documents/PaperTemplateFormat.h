#pragma once

#include <QString>

/** The file format a paper template is rendered in. */
enum class PaperTemplateFormat {
    Docx = 0,
    Pdf = 1,
    Rtf = 2,
};

/** The exact lower-case word; any other word falls back to PDF. */
PaperTemplateFormat paperTemplateFormatFromString(const QString &word);
/** A null text for a value outside the three formats. */
QString paperTemplateFormatToString(PaperTemplateFormat format);
