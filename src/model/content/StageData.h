/*
 * Carries one project stage as a plain value whose deadline may be absent, and compares it field
 * by field.
 */
#pragma once

#include <boost/optional.hpp>

#include <QString>

/** One stage of a project (table "stagedata"). */
struct StageData
{
    int id = 0;
    QString name;
    int issueTypeId = 0;
    QString kind;
    QString state;
    /* None and a present but empty text are different values and compare unequal, so a reader that
       turns one into the other changes the row. */
    boost::optional<QString> deadline;
    QString platform;

    StageData() = default;
    /* The deadline is taken by value and then moved into the field, which spares a second copy of
       the text. */
    StageData(int id, const QString &name, int issueTypeId, const QString &kind, const QString &state,
              boost::optional<QString> deadline, const QString &platform)
        : id(id)
        , name(name)
        , issueTypeId(issueTypeId)
        , kind(kind)
        , state(state)
        , deadline(std::move(deadline))
        , platform(platform)
    {
    }

    bool operator==(const StageData &other) const
    {
        return id == other.id && name == other.name && issueTypeId == other.issueTypeId && kind == other.kind
            && state == other.state && deadline == other.deadline && platform == other.platform;
    }
    bool operator!=(const StageData &other) const { return !(*this == other); }
};
