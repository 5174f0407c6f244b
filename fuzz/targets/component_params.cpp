// Component parameters with their blocks and properties, components, and conditional settings.

#include "FuzzTarget.h"

#include "model/params/ComponentPropertiesData.h"
#include "model/params/ServerComponentParamsData.h"
#include "model/params/ServerConditionalSettingData.h"
#include "model/reply/ServerComponentData.h"

// Parses the input once and offers the same JSON to several readers in turn, whatever type it was
// meant for. Results are discarded, so a run exercises reading and conversion but compares no
// values.
TELVARION_FUZZ_TARGET(component_params)
{
    const QJsonDocument document = fuzzJson(input);
    if (document.isArray()) {
        for (const ServerConditionalSettingData &setting : componentConditionsFromJson(document.array()))
            (void)toComponentConditionData(setting);
    }
    forEachFuzzObject(document, [](const QJsonObject &object) {
        (void)ServerComponentParamsData::fromJson(object);
        (void)ComponentPropertiesData::fromJson(object);
        (void)ServerComponentData::fromJson(object).toComponentData();
        (void)toComponentConditionData(ServerConditionalSettingData::fromJson(object));
        // One object can yield several settings here, so each is converted in turn, unlike the
        // single setting above.
        for (const ServerConditionalSettingData &setting : projectParamColorSettingsFromJson(object))
            (void)toComponentConditionData(setting);
    });
}
