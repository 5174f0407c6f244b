#pragma once

#include <QMetaType>
#include <QString>

class QDebug;

/**
 * The key of one answer: a component is answered once per answered occurrence of its chain, so the
 * component id alone does not name the answer.
 */
struct ComponentIdItem
{
    int componentId = 0;
    int chainId = 0;
    int answeredPosition = 0;
    int questionId = 0;
    int executionId = 0;
    /** The server's text id of a platform activity execution; empty otherwise. */
    QString sExecutionId;

    ComponentIdItem() = default;
    ComponentIdItem(int componentId, int chainId, int answeredPosition, int questionId, int executionId,
                    const QString &sExecutionId = QString());

    bool operator==(const ComponentIdItem &other) const;
    bool operator!=(const ComponentIdItem &other) const { return !(*this == other); }
    /** Orders by execution, component, chain, answered position, question, then the text id. */
    bool operator<(const ComponentIdItem &other) const;
};

uint qHash(const ComponentIdItem &key, uint seed = 0);
QDebug operator<<(QDebug debug, const ComponentIdItem &key);

Q_DECLARE_METATYPE(ComponentIdItem)
