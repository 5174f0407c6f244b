#pragma once

#include "engine/answers/Answer.h"
#include "model/content/entities/EntityValueData.h"

#include <QList>
#include <QMap>
#include <QVariantList>

/** The chosen options of a choice list. */
class BaseChoiceAnswer : public Answer
{
public:
    /** Valid once something is chosen. */
    ValidationResult validate() const override { return ValidationResult(!selectedIds.isEmpty(), QString()); }
    bool isEmpty() const override { return selectedIds.isEmpty(); }
    /** The names of the chosen options in option order, joined by ", ". */
    QString stringAnswer() const override;

    /** Ids that read as an int are held as ints, so they match the options' int ids. */
    QVariantList selectedIds;
    QList<EntityValueData> options;
    QMap<int, QString> colors;

protected:
    BaseChoiceAnswer() = default;
    BaseChoiceAnswer(const QVariantList &selectedIds, const QList<EntityValueData> &options,
                     const QMap<int, QString> &colors);
};
