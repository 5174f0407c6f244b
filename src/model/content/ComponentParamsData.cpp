/*
 * Builds, matches and compares the parameter record of one component in one execution. The
 * constructor stores its arguments as given, without checking or deriving anything. Both belongsTo
 * overloads match on the pair of execution id and component id, while equality covers the whole
 * record. A field added to the struct therefore has to be added to the constructor and to
 * operator== by hand.
 */
#include "model/content/ComponentParamsData.h"

#include "model/content/SelectedComponentData.h"
#include "model/structure/ComponentData.h"

// Several neighbours share a type: the three leading ids, hintText and placeholder, then warning,
// confirm and address, then kbk and urn. Swapping two of them at a call still compiles, so check
// the order against this list. The larger optionals come by value and are moved into the members,
// which saves a second copy.
ComponentParamsData::ComponentParamsData(
    int executionId, int componentId, int projectId, const ValidationType &validationType,
    const QJsonValue &validationValue, const QJsonValue &validationComponentValue,
    boost::optional<int> producedChainId, const QString &inputType, const QString &errorMessage, bool fixedSize,
    bool isLocationManualInput, boost::optional<ServerCollectionData> collectionData,
    const DateFilters &dateFilters, const QString &hintText, const QString &placeholder, bool hasInputDimension,
    const QString &inputDimensionValue, bool isSourceGallery, const QString &viewType, const QJsonObject &warning,
    const QJsonObject &confirm, const QJsonObject &address, boost::optional<QString> kbk,
    boost::optional<QString> urn, bool isSignRequired, bool noConfirm, boost::optional<bool> autostart,
    boost::optional<int> distanceFilter, bool forceSend, boost::optional<PrintFormsParams> printSettings,
    boost::optional<QList<ServerConditionalSettingData>> colorSettings)
    : executionId(executionId)
    , componentId(componentId)
    , projectId(projectId)
    , validationType(validationType)
    , validationValue(validationValue)
    , validationComponentValue(validationComponentValue)
    , producedChainId(producedChainId)
    , inputType(inputType)
    , errorMessage(errorMessage)
    , fixedSize(fixedSize)
    , isLocationManualInput(isLocationManualInput)
    , collectionData(std::move(collectionData))
    , dateFilters(dateFilters)
    , hintText(hintText)
    , placeholder(placeholder)
    , hasInputDimension(hasInputDimension)
    , inputDimensionValue(inputDimensionValue)
    , isSourceGallery(isSourceGallery)
    , viewType(viewType)
    , warning(warning)
    , confirm(confirm)
    , address(address)
    , kbk(std::move(kbk))
    , urn(std::move(urn))
    , isSignRequired(isSignRequired)
    , noConfirm(noConfirm)
    , autostart(autostart)
    , distanceFilter(distanceFilter)
    , forceSend(forceSend)
    , printSettings(std::move(printSettings))
    , colorSettings(std::move(colorSettings))
{
}

bool ComponentParamsData::belongsTo(const ComponentData &component) const
{
    // Both ids are needed, since the same component id can occur under several executions:
    // parameters with ids 7 and 40 do not match component 40 of execution 8.
    return executionId == component.executionId && componentId == component.id;
}

bool ComponentParamsData::belongsTo(const SelectedComponentData &component) const
{
    // The same test as for ComponentData; the two overloads must stay in step, or a component and
    // its selected counterpart could be given different parameters.
    return executionId == component.executionId && componentId == component.id;
}

bool ComponentParamsData::operator==(const ComponentParamsData &other) const
{
    // Optionals are equal when both are unset or both hold equal values, so an unset
    // distanceFilter differs from one holding 0. For the JSON operands, a null value and an
    // undefined one, as QJsonObject::value returns for a missing key, are different as well.
    return executionId == other.executionId && componentId == other.componentId && projectId == other.projectId
        && validationType == other.validationType && validationValue == other.validationValue
        && validationComponentValue == other.validationComponentValue && producedChainId == other.producedChainId
        && inputType == other.inputType && errorMessage == other.errorMessage && fixedSize == other.fixedSize
        && isLocationManualInput == other.isLocationManualInput && collectionData == other.collectionData
        && dateFilters == other.dateFilters && hintText == other.hintText && placeholder == other.placeholder
        && hasInputDimension == other.hasInputDimension && inputDimensionValue == other.inputDimensionValue
        && isSourceGallery == other.isSourceGallery && viewType == other.viewType && warning == other.warning
        && confirm == other.confirm && address == other.address && kbk == other.kbk && urn == other.urn
        && isSignRequired == other.isSignRequired && noConfirm == other.noConfirm && autostart == other.autostart
        && distanceFilter == other.distanceFilter && forceSend == other.forceSend
        && printSettings == other.printSettings && colorSettings == other.colorSettings;
}
