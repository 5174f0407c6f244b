/*
 * Maps a progress state to its display text, looked up on each call, so the result follows the
 * translators installed at that moment.
 */
#include "AnsweredState.h"

#include <QCoreApplication>

QString answeredStateText(AnsweredState state)
{
    switch (state) {
    case AnsweredState::ToDo:
        // The Russian text is also the lookup key; changing it detaches existing translations.
        return QCoreApplication::translate("AnsweredState", "К выполнению");
    case AnsweredState::InProgress:
        return QCoreApplication::translate("AnsweredState", "В процессе");
    case AnsweredState::Done:
        return QCoreApplication::translate("AnsweredState", "Выполнено");
    default:
        return QString();
    }
}
