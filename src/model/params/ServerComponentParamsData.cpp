#include "ServerComponentParamsData.h"

namespace {
const QString PropertiesKey = QStringLiteral("properties");
const QString SignRequiredKey = QStringLiteral("sign_required");
const QString DocumentFileKey = QStringLiteral("document_file");
}

ServerComponentParamsData::ServerComponentParamsData(
    const ServerListParamsData &list, const ServerListParamsData &listGallery,
    const ServerValidationData &validation, const ComponentPropertiesData &properties,
    const boost::optional<ServerProducedChainData> &producedChain, const QString &inputType,
    bool fixSize, bool locationManualInput, const boost::optional<ServerCollectionData> &collection,
    const DateFilters &dateFilters, bool hasInputDimension, const QString &inputDimensionValue,
    bool sourceGallery, const QString &viewType, const ComponentWarningData &warning,
    const ConfirmParams &confirm, const AddressParams &address, const UinParams &uin,
    const boost::optional<bool> &signRequired, const boost::optional<PrintFormsParams> &documentFile)
    : list(list)
    , listGallery(listGallery)
    , validation(validation)
    , properties(properties)
    , producedChain(producedChain)
    , inputType(inputType)
    , fixSize(fixSize)
    , locationManualInput(locationManualInput)
    , collection(collection)
    , dateFilters(dateFilters)
    , hasInputDimension(hasInputDimension)
    , inputDimensionValue(inputDimensionValue)
    , sourceGallery(sourceGallery)
    , viewType(viewType)
    , warning(warning)
    , confirm(confirm)
    , address(address)
    , uin(uin)
    , signRequired(signRequired)
    , documentFile(documentFile)
{
}

ServerComponentParamsData ServerComponentParamsData::fromJson(const QJsonObject &json)
{
    const auto object = [&json](const char *key) {
        return json.value(QLatin1String(key)).toObject();
    };

    ServerComponentParamsData params;
    params.list = ServerListParamsData::fromJson(object("list"));
    params.listGallery = ServerListParamsData::fromJson(object("list_gallery"));

    // A duration rule of an audio component replaces the "validation" object altogether.
    const QJsonObject audio = object("audio");
    if (audio.value(QLatin1String("validate_duration")).toBool())
        params.validation = ServerValidationData::fromMinMaxJson(audio);
    else
        params.validation = ServerValidationData::fromJson(object("validation"));

    params.inputType = json.value(QLatin1String("input_type")).toString();

    const QJsonObject properties = json.value(PropertiesKey).toObject();
    params.properties = ComponentPropertiesData::fromJson(properties);

    const QJsonObject producedChain = object("produced_chain");
    if (!producedChain.isEmpty())
        params.producedChain = ServerProducedChainData::fromJson(producedChain);

    params.fixSize = json.value(QLatin1String("fix_size")).toBool();
    params.locationManualInput = json.value(QLatin1String("location_manual_input")).toBool();

    const QJsonObject collection = object("collection");
    if (!collection.isEmpty())
        params.collection = ServerCollectionData::fromJson(collection);

    params.dateFilters = DateFilters::fromJson(object("date_filters"));
    params.hasInputDimension = properties.value(QLatin1String("has_input_dimension")).toBool();
    params.inputDimensionValue = properties.value(QLatin1String("input_dimension_value")).toString();
    params.sourceGallery = json.value(QLatin1String("source_gallery")).toBool(true);
    params.viewType = object("dynamic_list").value(QLatin1String("view_type")).toString();
    params.warning = ComponentWarningData::fromJson(object("warning"));
    params.confirm = ConfirmParams::fromJson(object("confirm"));
    params.uin = UinParams::fromJson(object("uin"));
    params.address = AddressParams::fromJson(object("address"));

    if (json.contains(SignRequiredKey))
        params.signRequired = json.value(SignRequiredKey).toBool(false);
    if (json.contains(DocumentFileKey))
        params.documentFile = PrintFormsParams::fromJson(json.value(DocumentFileKey).toObject());
    return params;
}

bool ServerComponentParamsData::operator==(const ServerComponentParamsData &other) const
{
    return list == other.list && listGallery == other.listGallery && validation == other.validation
        && properties == other.properties && producedChain == other.producedChain
        && inputType == other.inputType && fixSize == other.fixSize
        && locationManualInput == other.locationManualInput && collection == other.collection
        && dateFilters == other.dateFilters && hasInputDimension == other.hasInputDimension
        && inputDimensionValue == other.inputDimensionValue
        && sourceGallery == other.sourceGallery && viewType == other.viewType
        && warning == other.warning && confirm == other.confirm && address == other.address
        && uin == other.uin && signRequired == other.signRequired
        && documentFile == other.documentFile;
}
