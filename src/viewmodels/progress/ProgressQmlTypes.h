#pragma once

/**
 * Registers the enumerations of the execution and injunction screens: "Ways" and "TaskSources"
 * ("TaskProgressViewModel" 1.0), then "AttachmentType" ("ViolationModel" 1.0).
 */
void registerProgressQmlTypes();

/** Registers "EDSViewModel" ("EDSViewModel" 1.0), which the signing dialog imports. */
void registerSignatureQmlTypes();
