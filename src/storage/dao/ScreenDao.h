#pragma once

#include "storage/dao/ScreenDbItem.h"

#include <QList>

/** The screens the signed-in account may open (table screendata). */
class ScreenDao
{
public:
    /** All rows or, when one fails, none (false); screens missing from the list stay stored. */
    [[nodiscard]] bool insertScreens(const QList<ScreenDbItem> &screens, bool replace);
    /** In ascending id. */
    QList<ScreenDbItem> getScreens();
};
