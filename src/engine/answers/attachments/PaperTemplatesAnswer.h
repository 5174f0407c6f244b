#pragma once

#include "engine/answers/Answer.h"
#include "model/tasks/documents/PaperTemplateItem.h"

#include <QJsonArray>
#include <QList>

/** Printed forms made from the execution's answers. */
class PaperTemplatesAnswer : public Answer
{
public:
    PaperTemplatesAnswer() = default;
    explicit PaperTemplatesAnswer(const QList<PaperTemplateItem> &templates);

    ValidationResult validate() const override { return ValidationResult(!templates.isEmpty(), QString()); }
    int typeId() const override { return PaperTemplates; }
    bool isEmpty() const override { return templates.isEmpty(); }
    /** The stored form: an indented JSON array of {"id", "size", "url"}; null without templates. */
    QString stringAnswer() const override;

    /** The form sent to the server: {"id", "url"} per template. */
    QJsonArray shortJsonArray() const;

    QList<PaperTemplateItem> templates;
};
