#pragma once

/**
 * Registers the enumerations of the execution and injunction screens: "Ways" and "TaskSources"
 * ("TaskProgressViewModel" 1.0) and "AttachmentType" ("ViolationModel" 1.0).
 */
void registerProgressQmlTypes();
