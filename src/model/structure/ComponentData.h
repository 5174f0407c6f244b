/*
 * Carries one component with its place in the execution, its flags and its permission. It refers
 * to its chain, stage and question by integer id and does not own them, so keeping those ids in
 * step is the task of the code that builds the row.
 */
#pragma once

#include "model/kinds/ComponentPermission.h"
#include "model/kinds/ComponentType.h"

#include <QString>
#include <QStringList>
#include <QVector>

/** One component of a question, as stored (table "componentdata"). */
struct ComponentData
{
    int id = 0;
    ComponentType componentType;
    int position = 0;
    QString header;
    bool isRequired = false;
    bool isVisible = false;
    bool isNeedGeo = false;
    ComponentPermission permission;
    // This id and the next three place the component; 0 is merely the starting value, and nothing
    // here checks that the ids belong together.
    int chainId = 0;
    int stageId = 0;
    int questionId = 0;
    int executionId = 0;
    // Empty by default, and the length is not checked here, so test the size before reading an
    // element.
    QVector<double> coordinates; // stored as the columns "coordX" and "coordY"
    // The default has to be negative because 0 counts as a real position.
    int notificationLabelPosition = -1; // negative: the component fills no notification label
    QStringList code;
    QString sExecutionId;

    ComponentData() = default;
    // Three flags in a row, and later four ids in a row, share a type; take care to pass them in
    // this order.
    ComponentData(int id, const ComponentType &componentType, int position, const QString &header,
                  bool isRequired, bool isVisible, bool isNeedGeo, const ComponentPermission &permission,
                  int chainId, int stageId, int questionId, int executionId, const QVector<double> &coordinates,
                  int notificationLabelPosition, const QStringList &code, const QString &sExecutionId)
        : id(id)
        , componentType(componentType)
        , position(position)
        , header(header)
        , isRequired(isRequired)
        , isVisible(isVisible)
        , isNeedGeo(isNeedGeo)
        , permission(permission)
        , chainId(chainId)
        , stageId(stageId)
        , questionId(questionId)
        , executionId(executionId)
        , coordinates(coordinates)
        , notificationLabelPosition(notificationLabelPosition)
        , code(code)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const ComponentData &other) const
    {
        // Coordinates are compared exactly, with no tolerance: 0.1 + 0.2 and 0.3 are unequal. The
        // order of the texts in "code" counts as well.
        return id == other.id && componentType == other.componentType && position == other.position
            && header == other.header && isRequired == other.isRequired && isVisible == other.isVisible
            && isNeedGeo == other.isNeedGeo && permission == other.permission && chainId == other.chainId
            && stageId == other.stageId && questionId == other.questionId && executionId == other.executionId
            && coordinates == other.coordinates && notificationLabelPosition == other.notificationLabelPosition
            && code == other.code && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const ComponentData &other) const { return !(*this == other); }
};
