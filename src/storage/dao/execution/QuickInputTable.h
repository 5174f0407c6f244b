#pragma once

#include "model/content/answers/QuickInputItem.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The quick input texts: a component of an appeal keeps its two most recent distinct texts.
 */
class QuickInputTable
{
public:
    [[nodiscard]] bool saveQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text, bool replace);
    /** Oldest first. */
    QList<QuickInputItem> getQuickInputs(const QString &appealId, const ComponentIdItem &key) const;
    [[nodiscard]] bool deleteQuickInputsByAppeal(const QString &appealId);
    [[nodiscard]] bool deleteQuickInput(int executionId, int componentId, const QString &text);
    [[nodiscard]] bool dropOldestQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text);
};
