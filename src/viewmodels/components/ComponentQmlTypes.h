#pragma once

/**
 * Registers the component view model classes as uncreatable types of "Components" 1.0 (reason
 * "Component Type"), and the value types the components hand to the pages as meta-types. Once per
 * process; later calls do nothing.
 */
void registerComponentQmlTypes();
