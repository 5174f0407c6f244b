#pragma once

#include "model/content/ComponentParamsData.h"
#include "model/content/ExecutionData.h"
#include "model/content/PrefilledComponentData.h"
#include "model/content/ReadOnlyAnswerData.h"
#include "model/content/ReserveData.h"
#include "model/content/SelectedChainData.h"
#include "model/content/SelectedComponentData.h"
#include "model/content/SelectedQuestionData.h"
#include "model/content/StageData.h"
#include "model/content/UpdatedFieldsData.h"
#include "model/content/VaskEventTasksData.h"
#include "model/content/VaskReserveData.h"
#include "model/content/VaskComponentParamsData.h"
#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredGeoPointData.h"
#include "model/content/answers/AnsweredQuestionData.h"
#include "model/content/answers/AnsweredTrackPointData.h"
#include "model/content/answers/QuickInputItem.h"
#include "model/content/answers/SelectedComponentAnswerData.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/content/attachments/FileAttachmentData.h"
#include "model/content/entities/AttachmentEntityData.h"
#include "model/content/entities/EntityData.h"
#include "model/content/entities/EntityValueData.h"
#include "model/content/entities/VaskEntityData.h"
#include "model/content/entities/VaskEntityValueData.h"
#include "model/kinds/ComponentPermission.h"
#include "model/params/ServerVariableData.h"
#include "model/structure/ChainData.h"
#include "model/structure/ChainToChainData.h"
#include "model/structure/ComponentConditionData.h"
#include "model/structure/ComponentData.h"
#include "model/structure/GroupByData.h"
#include "model/structure/LabelData.h"
#include "model/structure/NotificationLabelData.h"
#include "model/structure/QuestionData.h"
#include "model/tasks/documents/DocumentSignerDbItem.h"
#include "model/tasks/documents/SignRequestDbItem.h"
#include "storage/dao/execution/ActivityExecutionTables.h"
#include "storage/dao/execution/AnswerPointTables.h"
#include "storage/dao/execution/ExecutionAnswerTables.h"
#include "storage/dao/execution/ExecutionDocumentTables.h"
#include "storage/dao/execution/ExecutionEntityTables.h"
#include "storage/dao/execution/ExecutionHeaderTable.h"
#include "storage/dao/execution/ExecutionLabelTables.h"
#include "storage/dao/execution/ExecutionSelectionTables.h"
#include "storage/dao/execution/ExecutionStructureTables.h"
#include "storage/dao/execution/InstancePlaceTables.h"
#include "storage/dao/execution/QuickInputTable.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The tables of an execution's content and answers on the default connection. Each writer is one
 * unit (SqlTransaction): a list is kept whole or not at all, and the result says which; inside a
 * caller's unit it commits into that one. Readers give what the rows hold, an empty result after a
 * failed query.
 *
 * Each group of tables has a class of its own; this one joins them, and writes and reads the whole
 * content of an activity execution across them.
 */
class ExecutionDao : public ExecutionHeaderTable,
                     public ExecutionStructureTables,
                     public ExecutionEntityTables,
                     public ExecutionLabelTables,
                     public ExecutionSelectionTables,
                     public ExecutionAnswerTables,
                     public AnswerPointTables,
                     public ExecutionDocumentTables,
                     public QuickInputTable,
                     public InstancePlaceTables,
                     public ActivityExecutionTables
{
public:
    /**
     * Writes the whole content of one activity execution; its header under the record's standard
     * entity id, so that the content is found again by (server id, standard entity id). Nothing is
     * written when the record's execution id belongs to another server execution. One unit: all of it
     * or (false) nothing.
     */
    [[nodiscard]] bool saveVaskReserveData(const VaskReserveData &reserve);
    /**
     * The stored content of one activity execution, without stages and states. Without its header
     * row the content cannot be named: the record is empty but for the given ids.
     */
    VaskReserveData loadVaskReserveData(int executionId, const QString &sExecutionId, int standardEntityId) const;
};
