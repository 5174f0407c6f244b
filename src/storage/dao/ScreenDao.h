#pragma once

#include "storage/dao/ScreenDbItem.h"

#include <QList>

/** The screens the signed-in account may open (table screendata). */
class ScreenDao
{
public:
    /** Stops at the first failing row; screens missing from the list stay stored. */
    void insertScreens(const QList<ScreenDbItem> &screens, bool replace);
    /** In ascending id. */
    QList<ScreenDbItem> getScreens();
};
