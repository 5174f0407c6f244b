#pragma once

#include "model/params/blocks/PrintFormItem.h"
#include "model/params/blocks/PrintFormsParams.h"

#include <QList>
#include <QStringList>

/** The document settings of a component, parsed from the texts its stored parameters keep. */
struct DocumentFileSettings
{
    QStringList formats;
    QList<PrintFormItem> printForms;
    bool withPrintForm = false;

    DocumentFileSettings() = default;
    DocumentFileSettings(const QStringList &formats, const QList<PrintFormItem> &printForms, bool withPrintForm)
        : formats(formats)
        , printForms(printForms)
        , withPrintForm(withPrintForm)
    {
    }

    /** A stored text that is not a JSON array gives an empty list. */
    static DocumentFileSettings fromParams(const PrintFormsParams &params);

    bool operator==(const DocumentFileSettings &other) const
    {
        return formats == other.formats && printForms == other.printForms && withPrintForm == other.withPrintForm;
    }
    bool operator!=(const DocumentFileSettings &other) const { return !(*this == other); }
};
