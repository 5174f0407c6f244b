#pragma once

/**
 * Registers the types of the execution and injunction screens: "Ways" and "TaskSources"
 * ("TaskProgressViewModel" 1.0), "AttachmentType" ("ViolationModel" 1.0) and "EDSViewModel"
 * ("EDSViewModel" 1.0).
 */
void registerProgressQmlTypes();
