#pragma once

/** Registers the enumerations of the execution and injunction screens: "AttachmentType" ("ViolationModel" 1.0),
 * "EDSViewModel" ("EDSViewModel" 1.0). */
void registerProgressQmlTypes();
