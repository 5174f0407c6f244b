#pragma once

#include "model/content/answers/AnsweredChainData.h"
#include "model/content/produced/ProducedChainGroupBy.h"
#include "model/content/produced/ProducedChainLabel.h"

#include <QList>
#include <QString>

/** One chain a chain-manager component produced: an answered chain of its template chain. */
struct ProducedChainItem
{
    /** The template chain. */
    int chainId = 0;
    int answeredPosition = 0;
    int executionId = 0;
    QList<ProducedChainLabel> labels;
    QList<ProducedChainGroupBy> groupBys;
    /** Every component of the instance holds a valid answer. */
    bool isValid = false;
    /** Only checked instances count for the manager's validity. */
    bool isChecked = false;
    QString color;
    QString image;
    QString imageCode;
    QString sExecutionId;

    ProducedChainItem() = default;
    ProducedChainItem(int chainId, int answeredPosition, int executionId, const QList<ProducedChainLabel> &labels,
                      const QList<ProducedChainGroupBy> &groupBys, bool isValid, bool isChecked,
                      const QString &color, const QString &image, const QString &imageCode,
                      const QString &sExecutionId);

    bool isValidOrUnchecked() const { return isValid || !isChecked; }
    /** One line per label: "prefix value postfix", or "value postfix" without a prefix. */
    QString description() const;
    /** Empties the values of "subtitle" labels and the colour. */
    void clearSubtitles();
    AnsweredChainData toAnsweredChainData() const;

    /** Group-bys and the looks (colour, image, image code) play no part. */
    bool operator==(const ProducedChainItem &other) const;
    bool operator!=(const ProducedChainItem &other) const { return !(*this == other); }
    /** By answered position. */
    bool operator<(const ProducedChainItem &other) const { return answeredPosition < other.answeredPosition; }
};
