#pragma once

#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QList>
#include <QString>

#include <functional>

/**
 * What the conference asks of the components list of the open execution, where received answers are shown.
 * Both hooks are empty while there is no list (or once it is gone): the chain counts are then not reported and
 * received answers are only stored.
 */
struct VksComponentsHooks
{
    /**
     * The counts the data channel reports: total and done chains and whether the last chain is done; false
     * when the list has none.
     */
    std::function<bool(int executionId, int *total, int *done, bool *lastChainDone, const QString &sExecutionId)>
        countChains;
    /**
     * After answers were stored for the other side, with the rows they had before: the list follows them as
     * after a save made here; true when one of them, or one they emptied, is on screen and the list was shown
     * again.
     */
    std::function<bool(const QList<ComponentIdItem> &written, const QList<AnsweredComponentData> &before)>
        showStoredAnswers;
    /** Tells the user a received answer was not stored, where the list tells its own refused saves. */
    std::function<void(const QString &text)> showError;
};
