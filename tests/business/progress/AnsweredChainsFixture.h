#pragma once

#include "../../storage/DatabaseFixture.h"
#include "../../storage/ExecutionFixture.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVariantMap>

// Answered chains of execution 5 stored through the real facade, for the answer writers.
namespace AnsweredChainsFixture {

using namespace ExecutionFixture;

inline AnsweredComponentData answeredRow(int componentId, ComponentType::Kind type, int chainId, int questionId,
                                         int answeredPosition, int position)
{
    AnsweredComponentData row;
    row.id = componentId;
    row.chainId = chainId;
    row.answeredPosition = answeredPosition;
    row.questionId = questionId;
    row.executionId = 5;
    row.componentType = ComponentType(type);
    row.position = position;
    row.isVisible = true;
    row.uuid = QStringLiteral("uuid-%1-%2").arg(componentId).arg(answeredPosition);
    return row;
}

inline AnsweredChainData answeredChain(int chainId, int answeredPosition)
{
    return AnsweredChainData(chainId, answeredPosition, chainId, 5, QStringLiteral("chain %1").arg(chainId),
                             QString(), QString(), 0, QString());
}

inline AnsweredQuestionData answeredQuestion(int questionId, int chainId, int answeredPosition)
{
    return AnsweredQuestionData(questionId, chainId, answeredPosition, 5, QString(), QString(), false, 1, QString());
}

/** Adds the component of a row to the content, with its permission. */
inline void addComponent(ReserveData &reserve, const AnsweredComponentData &row,
                         ComponentPermission permission = ComponentPermission())
{
    ComponentData data = component(row.id, ComponentType::Kind(row.componentType.value()), row.chainId,
                                   row.questionId, row.position);
    data.permission = permission;
    reserve.components.append(data);
}

/** A chain manager's row answered with the produced chain and its answered positions. */
inline AnsweredComponentData chainManagerRow(int componentId, int chainId, int questionId, int position,
                                             int producedChainId, const QVector<QVariant> &positions)
{
    AnsweredComponentData row =
        answeredRow(componentId, ComponentType::ChainManager, chainId, questionId, 0, position);
    row.numericAnswer = producedChainId;
    row.listAnswer = positions;
    return row;
}

/** Random uuids become "<uuid>", so that whole texts compare. */
inline QByteArray maskedJson(const QVariantMap &map)
{
    QString text = QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
    text.replace(QRegularExpression(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")),
                 QStringLiteral("<uuid>"));
    return text.toUtf8();
}

/** The components of every question of every chain of a body or a progress, by component id. */
inline QMap<int, QJsonObject> componentsById(const QJsonArray &chains)
{
    QMap<int, QJsonObject> components;
    for (const QJsonValue &chain : chains) {
        for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
            for (const QJsonValue &component :
                 question.toObject().value(QStringLiteral("question_components")).toArray())
                components.insert(component.toObject().value(QStringLiteral("id")).toInt(), component.toObject());
        }
    }
    return components;
}

} // namespace AnsweredChainsFixture
