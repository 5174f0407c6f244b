#pragma once

#include "RefusedInserts.h"

/** Makes every write of an answered component fail, as a full disk does, while it lives. */
class RefusedAnswerWrites : public RefusedInserts
{
public:
    /** Only the rows of this component when it is given. */
    explicit RefusedAnswerWrites(int componentId = 0)
        : RefusedInserts(QStringLiteral("answeredcomponentdata"),
                         componentId ? QStringLiteral("NEW.id = %1").arg(componentId) : QString())
    {
    }
};
