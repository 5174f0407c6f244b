#pragma once

#include <QJsonObject>
#include <QString>

/**
 * The "document_file" settings of a document component, held as texts so that one row of the
 * component parameters table can keep them.
 */
struct PrintFormsParams
{
    /** The accepted formats, as the compact JSON text of what the server sent. */
    QString formats;
    /** The print forms, as the compact JSON text of what the server sent. */
    QString printForms;
    bool withPrintForm = false;

    PrintFormsParams() = default;
    PrintFormsParams(const QString &formats, const QString &printForms, bool withPrintForm)
        : formats(formats)
        , printForms(printForms)
        , withPrintForm(withPrintForm)
    {
    }

    static PrintFormsParams fromJson(const QJsonObject &json);

    bool operator==(const PrintFormsParams &other) const
    {
        return formats == other.formats && printForms == other.printForms
            && withPrintForm == other.withPrintForm;
    }
    bool operator!=(const PrintFormsParams &other) const { return !(*this == other); }
};
