/*
 * Holds one question of a chain as plain values that can be copied and compared. An object either
 * starts from the defaults below or receives its values in one constructor call, and equality then
 * looks at the stored values as they are.
 */
#pragma once

#include <QString>

#include <boost/optional.hpp>

/** One question of a chain, as stored (table "questiondata"). */
struct QuestionData
{
    int id = 0;
    QString title;
    QString description;
    int position = 0;
    int chainId = 0;
    int stageId = 0;
    int executionId = 0;
    int questionChainId = 0; // the chain the question belongs to on the server
    // Absent is a state of its own: a question without a name is unequal to one whose name is
    // present but blank.
    boost::optional<QString> name;
    QString sExecutionId;

    QuestionData() = default;
    // Five ints follow each other from position to questionChainId, so swapped arguments still
    // compile.
    QuestionData(int id, const QString &title, const QString &description, int position, int chainId,
                 int stageId, int executionId, int questionChainId, const boost::optional<QString> &name,
                 const QString &sExecutionId)
        : id(id)
        , title(title)
        , description(description)
        , position(position)
        , chainId(chainId)
        , stageId(stageId)
        , executionId(executionId)
        , questionChainId(questionChainId)
        , name(name)
        , sExecutionId(sExecutionId)
    {
    }

    // Compares content, not identity: two questions with id 5 but positions 1 and 2 are unequal. A
    // new field has to be added here too, or changes to it go unnoticed.
    bool operator==(const QuestionData &other) const
    {
        return id == other.id && title == other.title && description == other.description
            && position == other.position && chainId == other.chainId && stageId == other.stageId
            && executionId == other.executionId && questionChainId == other.questionChainId
            && name == other.name && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const QuestionData &other) const { return !(*this == other); }
};
