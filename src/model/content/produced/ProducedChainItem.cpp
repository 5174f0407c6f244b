/*
 * Builds a produced chain item, renders its labels as text, empties its subtitles and reduces it
 * to an answered chain. The labels drive most of this: description() reads their current values,
 * so text taken after clearSubtitles() lacks the subtitle values.
 */
#include "model/content/produced/ProducedChainItem.h"

ProducedChainItem::ProducedChainItem(int chainId, int answeredPosition, int executionId,
                                     const QList<ProducedChainLabel> &labels,
                                     const QList<ProducedChainGroupBy> &groupBys, bool isValid, bool isChecked,
                                     const QString &color, const QString &image, const QString &imageCode,
                                     const QString &sExecutionId)
    : chainId(chainId)
    , answeredPosition(answeredPosition)
    , executionId(executionId)
    , labels(labels)
    , groupBys(groupBys)
    , isValid(isValid)
    , isChecked(isChecked)
    , color(color)
    , image(image)
    , imageCode(imageCode)
    , sExecutionId(sExecutionId)
{
}

QString ProducedChainItem::description() const
{
    // Each label ends with a newline, the last one too. Prefix "Size", value "12" and postfix "cm"
    // give "Size 12 cm" and a newline; without labels the text stays empty.
    QString text;
    for (const ProducedChainLabel &label : labels) {
        // One multi-argument fill, so a "%1" inside an answer is copied as it is.
        if (!label.prefix.isEmpty())
            text += QStringLiteral("%1 %2 %3\n").arg(label.prefix, label.value, label.postfix);
        else
            text += QStringLiteral("%1 %2 \n").arg(label.value, label.postfix);
    }
    return text;
}

void ProducedChainItem::clearSubtitles()
{
    for (ProducedChainLabel &label : labels) {
        // The label itself stays in the list with its prefix and postfix, so the number and order
        // of labels do not change.
        if (label.type == QLatin1String("subtitle"))
            label.value = QString();
    }
    color = QString();
}

AnsweredChainData ProducedChainItem::toAnsweredChainData() const
{
    // Just the ids and the position survive; labels, looks and the two flags are dropped, and the
    // remaining fields get empty or zero values.
    return AnsweredChainData(chainId, answeredPosition, 0, executionId, QString(), QString(), QString(), 0,
                             sExecutionId);
}

bool ProducedChainItem::operator==(const ProducedChainItem &other) const
{
    return chainId == other.chainId && answeredPosition == other.answeredPosition
        && executionId == other.executionId && labels == other.labels && isValid == other.isValid
        && isChecked == other.isChecked && sExecutionId == other.sExecutionId;
}
