#pragma once

#include <QString>

// The statements that create the tables of execution content, answers, signatures and the
// identifiers and variables of activity executions.
// Declared types decide each column's affinity: keep them exactly as written.

namespace ExecutionTableStatements {

inline const QString stagedata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS stagedata ("
    "id\tINTEGER, "
    "name\tTEXT, "
    "issueTypeId\tINTEGER, "
    "kind\tTEXT, "
    "state\tTEXT, "
    "deadline\tTEXT, "
    "platform\tTEXT, "
    "PRIMARY KEY(id));");

inline const QString executiondata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS executiondata ("
    "id\tINTEGER, "
    "issueTaskId\tINTEGER, "
    "stageId\tINTEGER, "
    "projectId\tINTEGER, "
    "actorId\tINTEGER, "
    "firstChainId\tINTEGER, "
    "firstAnsweredChainId\tINTEGER, "
    "isStale\tBOOLEAN, "
    "isReadyToSend\tBOOLEAN, "
    "backup\tBOOLEAN, "
    "sId\tTEXT NOT NULL, "
    "status\tTEXT, "
    "createdAt\tTEXT, "
    "sActorId\tTEXT, "
    "sProjectId\tTEXT, "
    "completedAt\tBIGINT, "
    "rollbackable\tBOOLEAN, "
    "isCanCancel\tBOOLEAN, "
    "standardEntityId\tINTEGER, "
    "isReadyToSendAt\tBIGINT NULL, "
    "PRIMARY KEY(id,sId));");

inline const QString chaindata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS chaindata ("
    "id\tINTEGER NOT NULL, "
    "name\tTEXT, "
    "stageId\tINTEGER, "
    "position\tINTEGER, "
    "executionId\tINTEGER, "
    "viewType\tTEXT, "
    "color\tTEXT, "
    "shuffleType\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,executionId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString questiondata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS questiondata ("
    "id\tINTEGER, "
    "title\tTEXT, "
    "description\tTEXT, "
    "position\tINTEGER, "
    "chainId\tINTEGER, "
    "stageId\tINTEGER, "
    "executionId\tINTEGER NOT NULL, "
    "questionChainId\tINTEGER, "
    "name\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,chainId,stageId,executionId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString chaintochaindata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS chaintochaindata ("
    "id\tINTEGER, "
    "currentChainId\tINTEGER, "
    "nextChainId\tINTEGER, "
    "conditionString\tTEXT, "
    "position\tINTEGER, "
    "executionId\tINTEGER, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,executionId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString componentconditiondata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS componentconditiondata ("
    "id\tINTEGER, "
    "executionId\tINTEGER, "
    "questionComponentId\tINTEGER, "
    "conditionString\tTEXT, "
    "settingsString\tTEXT, "
    "type\tTEXT, "
    "color\tTEXT, "
    "image\tTEXT, "
    "imageCode\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,executionId,type), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString componentdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS componentdata ("
    "id\tINTEGER NOT NULL, "
    "componentType\tTEXT, "
    "position\tINTEGER, "
    "header\tTEXT, "
    "isRequired\tBOOLEAN, "
    "isVisible\tBOOLEAN, "
    "isNeedGeo\tBOOLEAN, "
    "permission\tTEXT, "
    "chainId\tINTEGER NOT NULL, "
    "stageId\tINTEGER, "
    "questionId\tINTEGER NOT NULL, "
    "executionId\tINTEGER NOT NULL, "
    "coordX\tDOUBLE, "
    "coordY\tDOUBLE, "
    "notificationLabelPosition\tINTEGER, "
    "code\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,chainId,questionId,executionId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString componentparamsdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS componentparamsdata ("
    "executionId\tINTEGER NOT NULL, "
    "componentId\tINTEGER NOT NULL, "
    "projectId\tINTEGER, "
    "validationType\tTEXT, "
    "validationValue\tTEXT, "
    "validationComponentValue\tTEXT, "
    "producedChainId\tINTEGER, "
    "inputType\tTEXT, "
    "errorMessage\tTEXT, "
    "fixedSize\tBOOLEAN, "
    "isLocationManualInput\tBOOLEAN, "
    "collectionData\tTEXT, "
    "dateFrom\tTEXT, "
    "dateTo\tTEXT, "
    "hintText\tTEXT, "
    "placeholder\tTEXT, "
    "hasInputDimension\tBOOLEAN, "
    "inputDimensionValue\tTEXT, "
    "isSourceGallery\tBOOLEAN, "
    "viewType\tTEXT, "
    "warning\tTEXT, "
    "confirm\tTEXT, "
    "address\tTEXT, "
    "sExecutionId\tTEXT, "
    "sActorId\tTEXT, "
    "sProjectId\tTEXT, "
    "kbk\tTEXT, "
    "urn\tTEXT, "
    "isSignRequired\tBOOLEAN, "
    "noConfirm\tBOOLEAN, "
    "autostart\tBOOL, "
    "distanceFilter\tINTEGER, "
    "forceSend\tBOOL, "
    "documentFormats\tTEXT, "
    "printForms\tTEXT, "
    "withPrintForm\tBOOL, "
    "colorSettings\tTEXT, "
    "PRIMARY KEY(componentId,executionId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString entitydata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS entitydata ("
    "id\tINTEGER, "
    "componentId\tINTEGER, "
    "executionId\tINTEGER, "
    "name\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,componentId,executionId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString entityvaluedata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS entityvaluedata ("
    "id\tTEXT, "
    "entityId\tINTEGER, "
    "componentId\tINTEGER, "
    "executionId\tINTEGER, "
    "name\tTEXT, "
    "entityName\tTEXT, "
    "position\tINTEGER, "
    "isChecked\tBOOLEAN, "
    "code\tTEXT, "
    "value\tTEXT, "
    "valueGuid\tTEXT, "
    "valueName\tTEXT, "
    "valueXsdData\tTEXT, "
    "valueObject\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,entityId,componentId,executionId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString attachmententitydata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS attachmententitydata ("
    "id\tINTEGER, "
    "url\tTEXT, "
    "executionId\tINTEGER, "
    "componentId\tINTEGER, "
    "entityValueId\tINTEGER, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,executionId,componentId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString selectedchaindata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS selectedchaindata ("
    "id\tINTEGER, "
    "selectedChainId\tINTEGER, "
    "position\tINTEGER, "
    "executionId\tINTEGER, "
    "name\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,executionId,position), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString selectedquestiondata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS selectedquestiondata ("
    "id\tINTEGER, "
    "selectedChainId\tINTEGER, "
    "executionId\tINTEGER, "
    "position\tINTEGER, "
    "title\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,selectedChainId,executionId,position), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString selectedcomponentdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS selectedcomponentdata ("
    "id\tINTEGER, "
    "value\tTEXT, "
    "type\tTEXT, "
    "permission\tTEXT, "
    "selectedValueString\tTEXT, "
    "galleryAnswer\tTEXT, "
    "selectedChainId\tINTEGER, "
    "selectedQuestionId\tINTEGER, "
    "executionId\tINTEGER, "
    "position\tINTEGER, "
    "answerStatus\tTEXT, "
    "geoValue\tTEXT, "
    "timeline\tBIGINT, "
    "accuracy\tFLOAT, "
    "speed\tFLOAT, "
    "status\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,selectedChainId,selectedQuestionId,executionId,position), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString readonlyanswerdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS readonlyanswerdata ("
    "value\tTEXT, "
    "valueString\tTEXT, "
    "galleryAnswer\tTEXT, "
    "componentId\tINTEGER, "
    "executionId\tINTEGER, "
    "sExecutionId\tTEXT, "
    "answerStatus\tTEXT, "
    "PRIMARY KEY(componentId,executionId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString labeldata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS labeldata ("
    "executionId\tINTEGER, "
    "chainId\tINTEGER, "
    "position\tINTEGER, "
    "questionComponentId\tINTEGER, "
    "type\tTEXT, "
    "prefix\tTEXT, "
    "postfix\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(chainId,executionId,position), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString groupbydata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS groupbydata ("
    "executionId\tINTEGER, "
    "chainId\tINTEGER, "
    "questionComponentId\tINTEGER, "
    "prefix\tTEXT, "
    "postfix\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(chainId,executionId), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString notificationLabeldata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS notificationLabeldata ("
    "executionId\tINTEGER, "
    "chainId\tINTEGER, "
    "position\tINTEGER, "
    "questionComponentId\tINTEGER, "
    "type\tTEXT, "
    "prefix\tTEXT, "
    "postfix\tTEXT, "
    "fillType\tTEXT, "
    "fillValue\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(chainId,executionId,position), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString answeredtrackpointdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS answeredtrackpointdata ("
    "id\tINTEGER NOT NULL, "
    "executionId\tINTEGER, "
    "chainId\tINTEGER, "
    "answeredPosition\tINTEGER, "
    "questionId\tINTEGER, "
    "componentId\tINTEGER, "
    "latitude\tDOUBLE, "
    "longitude\tDOUBLE, "
    "time\tBIGINT, "
    "speed\tFLOAT, "
    "accuracy\tFLOAT, "
    "isMatched\tBOOLEAN, "
    "sExecutionId\tTEXT NULL, "
    "PRIMARY KEY(id AUTOINCREMENT), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString updatedfieldsdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS updatedfieldsdata ("
    "executionId\tINTEGER, "
    "sExecutionId\tTEXT, "
    "actorId\tTEXT, "
    "startTime\tBIGINT, "
    "reserveTime\tBIGINT, "
    "PRIMARY KEY(executionId));");

inline const QString prefilledcomponentdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS prefilledcomponentdata ("
    "executionId\tINTEGER, "
    "sExecutionId\tTEXT, "
    "questionComponentId\tINTEGER, "
    "value\tTEXT, "
    "PRIMARY KEY(executionId,questionComponentId));");

inline const QString stateData = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS StateData ("
    "value\tINTEGER, "
    "questionId\tINTEGER, "
    "stageId\tINTEGER, "
    "text\tTEXT, "
    "color\tTEXT, "
    "PRIMARY KEY(value,questionId,stageId));");

inline const QString answeredchaindata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS answeredchaindata ("
    "id\tINTEGER, "
    "answeredPosition\tINTEGER, "
    "position\tINTEGER, "
    "executionId\tINTEGER, "
    "name\tTEXT, "
    "viewType\tTEXT, "
    "color\tTEXT, "
    "shuffleType\tTEXT, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,executionId,answeredPosition), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString answeredquestiondata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS answeredquestiondata ("
    "id\tINTEGER, "
    "chainId\tINTEGER, "
    "answeredPosition\tINTEGER, "
    "executionId\tINTEGER, "
    "title\tTEXT, "
    "description\tTEXT, "
    "validComponents\tBOOLEAN, "
    "position\tINTEGER, "
    "sExecutionId\tTEXT, "
    "PRIMARY KEY(id,chainId,executionId,answeredPosition), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

inline const QString answeredcomponentdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS answeredcomponentdata ("
    "id\tINTEGER, "
    "chainId\tINTEGER, "
    "answeredPosition\tINTEGER, "
    "questionId\tINTEGER, "
    "executionId\tINTEGER, "
    "header\tTEXT, "
    "isRequired\tBOOLEAN, "
    "componentType\tTEXT, "
    "startTime\tBIGINT, "
    "endTime\tBIGINT, "
    "numericAnswer\tDOUBLE, "
    "stringAnswer\tTEXT, "
    "listAnswer\tTEXT, "
    "enabledElements\tTEXT, "
    "isChainCheckedAnswer\tTEXT, "
    "isManual\tBOOLEAN, "
    "latitude\tDOUBLE, "
    "longitude\tDOUBLE, "
    "radius\tFLOAT, "
    "isPreAnswered\tBOOLEAN, "
    "position\tINTEGER, "
    "isVisible\tBOOLEAN, "
    "isNeedGeo\tBOOLEAN, "
    "answerStatus\tTEXT, "
    "geoValue\tTEXT, "
    "timeline\tBIGINT, "
    "accuracy\tFLOAT, "
    "speed\tFLOAT, "
    "status\tTEXT, "
    "minDurationMSec\tBIGINT, "
    "maxDurationMSec\tBIGINT, "
    "subChainsColors\tTEXT, "
    "subChainsImages\tTEXT, "
    "subChainsImagesCodes\tTEXT, "
    "suspect\tTEXT, "
    "code\tTEXT, "
    "sExecutionId\tTEXT, "
    "uuid\tTEXT, "
    "PRIMARY KEY(id,chainId,questionId,executionId,answeredPosition), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

/** The attachment table's statement with the key given; the columns are the same in both forms. */
inline QString fileattachmentdataKeyed(const char *key)
{
    return QStringLiteral(
               "CREATE TABLE IF NOT EXISTS fileattachmentdata ("
               "id\tINTEGER, "
               "componentId\tINTEGER, "
               "fileUrl\tTEXT, "
               "serverUrl\tTEXT, "
               "type\tTEXT, "
               "serverId\tINTEGER, "
               "executionId\tINTEGER, "
               "uploaded\tBOOLEAN, "
               "fromServer\tBOOLEAN, "
               "latitude\tDOUBLE, "
               "longitude\tDOUBLE, "
               "creationDateTime\tBIGINT, "
               "sExecutionId\tTEXT, "
               "PRIMARY KEY(")
        + QLatin1String(key)
        + QStringLiteral("), "
                         "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");
}

inline const QString fileattachmentdata = fileattachmentdataKeyed("id");

// Written by the seventh migration: the same table whose ids are never given out twice.
inline const QString fileattachmentdataNumbered = fileattachmentdataKeyed("id AUTOINCREMENT");

inline const QString documentsigners = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS documentsigners ("
    "id\tINTEGER, "
    "docSeries\tINTEGER, "
    "docNumber\tINTEGER, "
    "esiaOid\tINTEGER, "
    "fullName\tTEXT, "
    "signType\tTEXT, "
    "searchRequestId\tINTEGER, "
    "searchStatus\tINTEGER, "
    "executionId\tINTEGER NULL, "
    "sExecutionId\tTEXT NULL, "
    "appealId\tTEXT NULL, "
    "snils\tTEXT NULL, "
    "addedManually\tBOOLEAN, "
    "PRIMARY KEY(id AUTOINCREMENT), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE, "
    "FOREIGN KEY(appealId) REFERENCES activitydbitem(vaskId) ON DELETE CASCADE);");

inline const QString signrequests = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS signrequests ("
    "id\tINTEGER NOT NULL, "
    "executionId\tINTEGER NULL, "
    "appealId\tTEXT NULL, "
    "journalId\tINTEGER NULL, "
    "componentId\tINTEGER NULL, "
    "chainId\tINTEGER NULL, "
    "answeredPosition\tINTEGER NULL, "
    "questionId\tINTEGER NULL, "
    "status\tTEXT NOT NULL, "
    "PRIMARY KEY(id), "
    "FOREIGN KEY(executionId,componentId,chainId,answeredPosition,questionId) REFERENCES AnsweredComponentData(executionId,id,chainId,answeredPosition,questionId), "
    "FOREIGN KEY(appealId,journalId) REFERENCES mediafiledbitem(vaskId,id), "
    "FOREIGN KEY(appealId) REFERENCES activitydbitem(vaskId) ON DELETE CASCADE);");

// Added by the eleventh migration: the server ids of the documents a sign request stands for, as a JSON
// array; it goes with its request.
inline const QString signrequestdocuments = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS signrequestdocuments ("
    "requestId\tINTEGER NOT NULL, "
    "documentFileIds\tTEXT NOT NULL, "
    "PRIMARY KEY(requestId), "
    "FOREIGN KEY(requestId) REFERENCES signrequests(id) ON DELETE CASCADE);");

inline const QString quickInputComponentData = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS quickInputComponentData ("
    "appealId\tTEXT, "
    "executionId\tINTEGER, "
    "componentId\tINTEGER, "
    "chainId\tINTEGER, "
    "answeredPosition\tINTEGER, "
    "questionId\tINTEGER, "
    "sExecutionId\tTEXT, "
    "stringAnswer\tTEXT, "
    "answerTime\tBIGINT, "
    "PRIMARY KEY(appealId,componentId,stringAnswer));");

inline const QString vaskReserveDataIds = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS vaskReserveDataIds ("
    "id\tINTEGER NOT NULL, "
    "vaskReserveDataType\tTEXT, "
    "vaskReserveDataId\tINTEGER, "
    "vaskReserveDataGuid\tTEXT, "
    "vaskReserveDataStandardEntityId\tINTEGER, "
    "eventId\tTEXT, "
    "executionId\tTEXT, "
    "PRIMARY KEY(id AUTOINCREMENT));");

inline const QString processvariablesdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS processvariablesdata ("
    "executionId\tINTEGER, "
    "sExecutionId\tTEXT, "
    "name\tTEXT, "
    "type\tTEXT, "
    "PRIMARY KEY(executionId,name));");

inline const QString transfervariablesdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS transfervariablesdata ("
    "executionId\tINTEGER, "
    "sExecutionId\tTEXT, "
    "name\tTEXT, "
    "type\tTEXT, "
    "PRIMARY KEY(executionId,name));");

// Added by the fifth migration: where a notice submission marked ready to send goes, for the queue.
inline const QString queuednoticedata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS queuednoticedata ("
    "executionId\tINTEGER NOT NULL, "
    "noticeKey\tTEXT NOT NULL, "
    "submissionId\tTEXT NOT NULL, "
    "PRIMARY KEY(executionId));");

// Added by the eighth migration: how often what an execution holds was written, raised by triggers.
inline const QString executionrevision = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS executionrevision ("
    "executionId\tINTEGER NOT NULL, "
    "revision\tINTEGER NOT NULL, "
    "PRIMARY KEY(executionId));");

// Added by the ninth migration: the revision of each execution that the server holds.
inline const QString takenrevision = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS takenrevision ("
    "executionId\tINTEGER NOT NULL, "
    "revision\tINTEGER NOT NULL, "
    "PRIMARY KEY(executionId));");

// Added by the eleventh migration: the runs at which the server refused an execution's answers since it last
// took them or the inspector sent them again, and its latest reason.
inline const QString refusedexecution = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS refusedexecution ("
    "executionId\tINTEGER NOT NULL, "
    "runs\tINTEGER NOT NULL DEFAULT 0, "
    "reason\tTEXT NOT NULL, "
    "status\tINTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY(executionId));");

// Added by the fifteenth migration: the executions whose sending met a failure only the inspector can mend, at the
// revision they had then, with the text the inspector was told and the failure's cause. A later write to the
// execution (the revision rises) or the inspector's Send ends the hold.
inline const QString heldexecution = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS heldexecution ("
    "executionId\tINTEGER NOT NULL, "
    "revision\tINTEGER NOT NULL, "
    "reason\tTEXT NOT NULL, "
    "cause\tTEXT NOT NULL, "
    "PRIMARY KEY(executionId));");

// Added by the twentieth migration: a value a field showed that no road out of its page could store (a text its
// rule refused, an address edited by hand that names none), with the field's header: it waits in its field for the
// inspector of this data, and the answer it replaced is not sent while it does.
inline const QString keptshownvalue = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS keptshownvalue ("
    "executionId\tINTEGER NOT NULL, "
    "chainId\tINTEGER NOT NULL, "
    "answeredPosition\tINTEGER NOT NULL, "
    "questionId\tINTEGER NOT NULL, "
    "componentId\tINTEGER NOT NULL, "
    "header\tTEXT NOT NULL, "
    "value\tTEXT NOT NULL, "
    "PRIMARY KEY(executionId, chainId, answeredPosition, questionId, componentId));");

// Added by the twenty-first migration: the executions the task lists learned the server holds newer than the content
// the phone took, while they held nothing unsent, with the revision up to which every write since was a field's
// save of the open page.
inline const QString newerservercopy = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS newerservercopy ("
    "executionId\tINTEGER NOT NULL, "
    "revision\tINTEGER NOT NULL, "
    "PRIMARY KEY(executionId));");

// Added by the twenty-first migration: the answers a field saved to such an execution since, by their keys.
inline const QString newerservercopyanswer = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS newerservercopyanswer ("
    "executionId\tINTEGER NOT NULL, "
    "componentId\tINTEGER NOT NULL, "
    "chainId\tINTEGER NOT NULL, "
    "answeredPosition\tINTEGER NOT NULL, "
    "questionId\tINTEGER NOT NULL, "
    "PRIMARY KEY(executionId, componentId, chainId, answeredPosition, questionId));");

// Added by the twenty-second migration: the server's ids of the files a field took out of its answer of such an
// execution since; an id negated names a rendered document (printed forms) the field added to it.
inline const QString newerservercopyfile = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS newerservercopyfile ("
    "executionId\tINTEGER NOT NULL, "
    "componentId\tINTEGER NOT NULL, "
    "serverId\tINTEGER NOT NULL, "
    "PRIMARY KEY(executionId, componentId, serverId));");

// Added by the twenty-third migration: the produced chain instances a manager's Add or Delete added to or removed from
// such an execution since: the manager's key, the instance's place on the phone (for one removed, a place of its own
// below 1, since its place is given to the instances after it), whether it was added, and for one removed the uuids
// of its answers, which name it on the server's copy (separated by spaces).
inline const QString newerservercopyinstance = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS newerservercopyinstance ("
    "executionId\tINTEGER NOT NULL, "
    "chainId\tINTEGER NOT NULL, "
    "answeredPosition\tINTEGER NOT NULL, "
    "managerId\tINTEGER NOT NULL, "
    "managerChainId\tINTEGER NOT NULL, "
    "managerPosition\tINTEGER NOT NULL, "
    "managerQuestionId\tINTEGER NOT NULL, "
    "added\tINTEGER NOT NULL, "
    "uuids\tTEXT NOT NULL, "
    "PRIMARY KEY(executionId, chainId, answeredPosition));");

// Added by the twenty-fourth migration: what the phone knows the server took from it of each execution: the server's
// time of its latest accepted send, or the latest completion the server listed before the phone took the content
// (completion); the latest completion listed later than that for which the execution's unsent work was held
// (heldAt); and the answers of its latest send whose acceptance was not heard, by their uuids and end times
// (sentRevision, sentAnswers; NULL when none), by which the phone tells its own send on the server's copy.
inline const QString knowncompletion = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS knowncompletion ("
    "executionId\tINTEGER NOT NULL, "
    "completion\tBIGINT NOT NULL DEFAULT 0, "
    "heldAt\tBIGINT NOT NULL DEFAULT 0, "
    "sentRevision\tINTEGER, "
    "sentAnswers\tTEXT, "
    "PRIMARY KEY(executionId));");

// Added by the twenty-fifth migration: every try of a send of an execution's answers the phone keeps to tell its own
// sends on the server's copy: the revision its body was built from, its answers by their uuids and end times (one
// "<uuid> <end time>" a line), what the phone heard of it (heard: 0 nothing, 1 accepted by a reply that named no time,
// 2 accepted at acceptedAt by the server's clock), and whether the update made it from what the phone held then for a
// send the release before had left without its reply (leftByUpdate).
inline const QString sendtry = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS sendtry ("
    "id\tINTEGER, "
    "executionId\tINTEGER NOT NULL, "
    "revision\tINTEGER NOT NULL, "
    "answers\tTEXT NOT NULL, "
    "heard\tINTEGER NOT NULL DEFAULT 0, "
    "acceptedAt\tBIGINT NOT NULL DEFAULT 0, "
    "leftByUpdate\tINTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY(id AUTOINCREMENT));");

// Added by the fourteenth migration: for each execution whose unsent count an older release left the update unable
// to tell, the revision it had then. Only the server's listing of it as done ends that count, and only while
// nothing but what derives from the server's content was written to it since.
inline const QString untoldrevision = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS untoldrevision ("
    "executionId\tINTEGER NOT NULL, "
    "revision\tINTEGER NOT NULL, "
    "PRIMARY KEY(executionId));");

// Added by the fifteenth migration: the answers this phone sent in a conference and its peer has not
// acknowledged, each with the execution whose next conference sends it again. The chosen ids are a JSON array.
inline const QString heldconferenceanswer = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS heldconferenceanswer ("
    "uuid\tTEXT NOT NULL, "
    "executionId\tINTEGER NOT NULL, "
    "title\tTEXT NOT NULL DEFAULT '', "
    "answer\tTEXT NOT NULL, "
    "endTime\tBIGINT NOT NULL, "
    "sentOrder\tINTEGER NOT NULL, "
    "PRIMARY KEY(uuid));");

// Added by the third migration: the points of a polygon answer, one row each.
inline const QString answeredgeopointdata = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS answeredgeopointdata ("
    "id\tINTEGER NOT NULL, "
    "executionId\tINTEGER, "
    "chainId\tINTEGER, "
    "answeredPosition\tINTEGER, "
    "questionId\tINTEGER, "
    "componentId\tINTEGER, "
    "latitude\tDOUBLE, "
    "longitude\tDOUBLE, "
    "position\tINTEGER, "
    "startTime\tBIGINT, "
    "endTime\tBIGINT, "
    "sExecutionId\tTEXT NULL, "
    "PRIMARY KEY(id AUTOINCREMENT), "
    "FOREIGN KEY(executionId,sExecutionId) REFERENCES ExecutionData(id,sId) ON DELETE CASCADE);");

} // namespace ExecutionTableStatements
