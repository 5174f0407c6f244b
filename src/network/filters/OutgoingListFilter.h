#pragma once

#include "network/filters/OutgoingFilter.h"

#include <QList>

/** A list filter of the request body: the chosen value ids and the check-all flag. */
class OutgoingListFilter : public OutgoingFilter
{
public:
    OutgoingListFilter(const FilterItem &item, const QList<int> &ids, bool checkAll);

    QVariantMap toVariantMap() const override;

    QList<int> ids() const { return m_ids; }
    bool checkAll() const { return m_checkAll; }

private:
    QList<int> m_ids;
    bool m_checkAll = false;
};
