/*
 * Holds one parsed reply as plain values, section by section, in the form the platform sent it.
 * fromJson fills it, and code that converts it for storage reads the members directly. Most
 * sections fall back to an empty or default value, so a missing section looks like an empty one;
 * the optional members are the exception. Nothing here checks that ids in one section match those
 * in another.
 */
#pragma once

#include "model/params/ServerConditionalSettingData.h"
#include "model/params/ServerVariableData.h"
#include "model/reply/ServerChainData.h"
#include "model/reply/ServerEntityData.h"
#include "model/reply/ServerPrefilledComponentData.h"
#include "model/reply/ServerReadOnlyAnswerData.h"
#include "model/reply/ServerReserveAttachmentData.h"
#include "model/reply/progress/ServerSelectedChainData.h"
#include "model/reply/vask/ServerVaskExecutionData.h"
#include "model/reply/vask/ServerVaskProjectComponentParams.h"
#include "model/reply/vask/ServerVaskStageData.h"
#include "model/reply/vask/ServerVaskUpdatedFieldsData.h"

#include <boost/optional.hpp>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

/**
 * The content of one vask execution (a notice submission, or a check list of an activity card or
 * event) before conversion. Any object yields a record; its "answers" are not read.
 */
struct ServerVaskReserveData
{
    /* Array order is kept; empty when the reply has no such array. */
    QList<ServerVaskStageData> stages;
    /* Held by value, so it exists even when the reply has no "execution" object, then read from an
       empty one. */
    ServerVaskExecutionData execution;
    QList<ServerEntityData> entities;
    QList<ServerReserveAttachmentData> attachments;
    /* Read from an empty object when the key is missing, which leaves the actor empty and both
       times 0. */
    ServerVaskUpdatedFieldsData updatedFields;
    QList<ServerChainData> questionChains;
    QVector<ServerSelectedChainData> selectedChains;
    QList<ServerReadOnlyAnswerData> readOnlyAnswers;
    /* Parsed from the whole reply object and not from a single array like the lists around it. */
    QList<ServerConditionalSettingData> producedChainColorSettings;
    /** Absent when the key is missing; null or a non-array gives a present, empty list. */
    boost::optional<QList<ServerVariableData>> processVariables;
    /* Follows the rule of the process variables: test for presence before reading the list, since
       absent and empty mean different things. */
    boost::optional<QList<ServerVariableData>> transferVariables;
    QList<ServerPrefilledComponentData> prefilledComponents;
    /* The project of these entries is found in projectIdText; their integer projectId is 0 after
       parsing. */
    QList<ServerVaskProjectComponentParams> projectComponentParams;
    QList<ServerVaskProjectComponentParams> selectedComponentParams;
    /** -1 when missing or not a whole number. */
    int standardEntityId = -1;
    /** Absent only when the key is missing. */
    boost::optional<QString> docId;
    /* False when the key is missing or holds anything but a JSON true. */
    bool required = false;
    QString guid;
    bool canPerform = false;
    QString name;
    QString type;

    ServerVaskReserveData() = default;
    /* Parameters follow the order of the members. A new member needs a place here, in fromJson and
       in operator==, or it is silently left at its default or ignored when comparing. */
    ServerVaskReserveData(const QList<ServerVaskStageData> &stages, const ServerVaskExecutionData &execution,
                          const QList<ServerEntityData> &entities,
                          const QList<ServerReserveAttachmentData> &attachments,
                          const ServerVaskUpdatedFieldsData &updatedFields,
                          const QList<ServerChainData> &questionChains,
                          const QVector<ServerSelectedChainData> &selectedChains,
                          const QList<ServerReadOnlyAnswerData> &readOnlyAnswers,
                          const QList<ServerConditionalSettingData> &producedChainColorSettings,
                          boost::optional<QList<ServerVariableData>> processVariables,
                          boost::optional<QList<ServerVariableData>> transferVariables,
                          const QList<ServerPrefilledComponentData> &prefilledComponents,
                          const QList<ServerVaskProjectComponentParams> &projectComponentParams,
                          const QList<ServerVaskProjectComponentParams> &selectedComponentParams,
                          int standardEntityId, boost::optional<QString> docId, bool required, const QString &guid,
                          bool canPerform, const QString &name, const QString &type);

    /* Does not fail: wrongly typed values become defaults, so a caller that needs a certain
       section must test the members afterwards. */
    static ServerVaskReserveData fromJson(const QJsonObject &json);

    /* Compares all members, including the order of elements in the lists. */
    bool operator==(const ServerVaskReserveData &other) const;
    bool operator!=(const ServerVaskReserveData &other) const { return !(*this == other); }
};
