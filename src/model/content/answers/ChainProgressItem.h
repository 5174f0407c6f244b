#pragma once

#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/QuestionProgressItem.h"

#include <QList>
#include <QString>

/** The progress-screen entry of one answered chain with its questions. */
struct ChainProgressItem
{
    int id = 0;
    int answeredPosition = 0;
    QString viewType;
    QString name;
    QString color;
    /** 0 at construction; the progress screens keep their own count here. */
    int count = 0;
    int shuffleType = 0;
    /** Empty at construction; the progress state fills it. */
    QList<QuestionProgressItem> questions;
    /** Every question entry has valid components (true for a chain without entries); set by restoring. */
    bool questionsValid = false;

    ChainProgressItem() = default;
    ChainProgressItem(int id, int answeredPosition, const QString &viewType, const QString &name,
                      const QString &color, int count, int shuffleType,
                      const QList<QuestionProgressItem> &questions)
        : id(id)
        , answeredPosition(answeredPosition)
        , viewType(viewType)
        , name(name)
        , color(color)
        , count(count)
        , shuffleType(shuffleType)
        , questions(questions)
    {
    }

    static ChainProgressItem fromAnsweredChain(const AnsweredChainData &chain)
    {
        return ChainProgressItem(chain.id, chain.answeredPosition, chain.viewType, chain.name, chain.color, 0,
                                 chain.shuffleType, {});
    }

    bool operator==(const ChainProgressItem &other) const
    {
        return id == other.id && answeredPosition == other.answeredPosition && viewType == other.viewType
            && name == other.name && color == other.color && count == other.count
            && shuffleType == other.shuffleType && questions == other.questions
            && questionsValid == other.questionsValid;
    }
    bool operator!=(const ChainProgressItem &other) const { return !(*this == other); }
};
