#pragma once

#include "model/params/ServerConditionalSettingData.h"
#include "model/reply/progress/ServerAnswersData.h"
#include "model/reply/ServerChainData.h"
#include "model/reply/ServerEntityData.h"
#include "model/reply/ServerExecutionData.h"
#include "model/reply/ServerPrefilledComponentData.h"
#include "model/reply/ServerProjectComponentParamsData.h"
#include "model/reply/ServerReadOnlyAnswerData.h"
#include "model/reply/ServerReserveAttachmentData.h"
#include "model/reply/progress/ServerSelectedChainData.h"
#include "model/reply/ServerStageData.h"
#include "model/reply/ServerUpdatedFieldsData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVector>

/**
 * The whole content of one execution as the get-execution and assign-task replies send it, before
 * conversion. Any reply yields a record: missing or mistyped keys give empty lists and defaults.
 */
struct ServerReserveData
{
    QList<ServerEntityData> entities;
    QList<ServerReserveAttachmentData> attachments;
    QList<ServerProjectComponentParamsData> projectComponentParams;
    QList<ServerChainData> questionChains;
    ServerExecutionData execution;
    QList<ServerStageData> stages;
    QList<ServerAnswersData> answers;
    QList<ServerReadOnlyAnswerData> readOnlyAnswers;
    ServerUpdatedFieldsData updatedFields;
    QVector<ServerSelectedChainData> selectedChains;
    QList<ServerConditionalSettingData> producedChainColorSettings;
    QList<ServerProjectComponentParamsData> selectedComponentParams;
    QList<ServerPrefilledComponentData> prefilledComponents;

    ServerReserveData() = default;
    ServerReserveData(const QList<ServerEntityData> &entities, const QList<ServerReserveAttachmentData> &attachments,
                      const QList<ServerProjectComponentParamsData> &projectComponentParams,
                      const QList<ServerChainData> &questionChains, const ServerExecutionData &execution,
                      const QList<ServerStageData> &stages, const QList<ServerAnswersData> &answers,
                      const QList<ServerReadOnlyAnswerData> &readOnlyAnswers,
                      const ServerUpdatedFieldsData &updatedFields,
                      const QVector<ServerSelectedChainData> &selectedChains,
                      const QList<ServerConditionalSettingData> &producedChainColorSettings,
                      const QList<ServerProjectComponentParamsData> &selectedComponentParams,
                      const QList<ServerPrefilledComponentData> &prefilledComponents);

    static ServerReserveData fromJson(const QJsonObject &json);

    bool operator==(const ServerReserveData &other) const;
    bool operator!=(const ServerReserveData &other) const { return !(*this == other); }
};

// List readers of the reply's keys, shared with the submission reply. Every element is read, a
// non-object one as `{}`, so a list has as many entries as its array.
QList<ServerEntityData> entitiesFromJson(const QJsonArray &array);
QList<ServerReserveAttachmentData> attachmentsFromJson(const QJsonArray &array);
QList<ServerProjectComponentParamsData> projectComponentParamsFromJson(const QJsonArray &array);
QList<ServerChainData> questionChainsFromJson(const QJsonArray &array);
QList<ServerStageData> stagesFromJson(const QJsonArray &array);
QList<ServerAnswersData> answersFromJson(const QJsonArray &array);
QList<ServerPrefilledComponentData> prefilledComponentsFromJson(const QJsonArray &array);

/** The colour settings of the produced chains of every "project_component_params" entry, in order. */
QList<ServerConditionalSettingData> producedChainColorSettingsFromJson(const QJsonObject &reply);

/** The name the vask reply uses for the same gathering of its "project_component_params". */
inline QList<ServerConditionalSettingData> projectComponentConditionsFromJson(const QJsonObject &reply)
{
    return producedChainColorSettingsFromJson(reply);
}
