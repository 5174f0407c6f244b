#include "interactors/conference/AnswerPrecedence.h"

bool AnswerPrecedence::ownStands(qint64 ownEndTime, qint64 receivedEndTime, bool ownIsInspectors)
{
    return ownEndTime > receivedEndTime || isTieKeptByInspector(ownEndTime, receivedEndTime, ownIsInspectors);
}

bool AnswerPrecedence::isTieKeptByInspector(qint64 ownEndTime, qint64 receivedEndTime, bool ownIsInspectors)
{
    // Without a time on either side there is no second they share: the received answer is taken as before.
    return ownIsInspectors && ownEndTime == receivedEndTime && receivedEndTime > 0;
}

bool AnswerPrecedence::sameChoice(const QVector<QVariant> &one, const QVector<QVariant> &other)
{
    if (one.size() != other.size())
        return false;
    for (int index = 0; index < one.size(); ++index) {
        if (one.at(index).toLongLong() != other.at(index).toLongLong())
            return false;
    }
    return true;
}
