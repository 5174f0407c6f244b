#pragma once

#include "model/tasks/filters/FilterItem.h"
#include "model/tasks/filters/FilterType.h"

#include <QString>
#include <QVariantMap>

/** One filter of the task-list request body; the base form writes only the four common keys. */
class OutgoingFilter
{
public:
    OutgoingFilter() = default;
    /** Takes the item's id, name, kind and attribute; its values are not sent. */
    explicit OutgoingFilter(const FilterItem &item);
    virtual ~OutgoingFilter() = default;

    OutgoingFilter(const OutgoingFilter &) = default;
    OutgoingFilter &operator=(const OutgoingFilter &) = default;

    virtual QVariantMap toVariantMap() const;

    int id() const { return m_id; }
    QString name() const { return m_name; }
    FilterType type() const { return m_type; }
    int attribute() const { return m_attribute; }

private:
    int m_id = 0;
    QString m_name;
    FilterType m_type;
    int m_attribute = 0;
};
