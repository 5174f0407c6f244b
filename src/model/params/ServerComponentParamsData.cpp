/*
 * Parses the full parameter object of a component and compares two parsed results. Known members
 * are gathered into an array first, and most nested objects then go to the fromJson of their own
 * type. A few values take another path: the validation has two possible sources, two fields come
 * out of "properties", and the view type comes out of "dynamic_list". Optional members follow two
 * different rules for being set, one based on content and the other on mere presence.
 */
#include "ServerComponentParamsData.h"

#include "common/utils/JsonUtils.h"

// Parameters share the names of the members: in the initializer list the name before the
// parentheses is the member and the one inside is the parameter.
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
    // These index keys and members, so a new key must take the same place here and in the list
    // below, ahead of KeyCount. DateFiltersKey keeps its name apart from the DateFilters type used
    // further down.
    enum Key {
        List, ListGallery, Audio, Validation, InputType, Properties, ProducedChain, FixSize, LocationManualInput,
        Collection, DateFiltersKey, SourceGallery, DynamicList, Warning, Confirm, Uin, Address, SignRequired,
        DocumentFile, KeyCount
    };
    static const std::array<QLatin1String, KeyCount> keys{
        QLatin1String("list"), QLatin1String("list_gallery"), QLatin1String("audio"), QLatin1String("validation"),
        QLatin1String("input_type"), QLatin1String("properties"), QLatin1String("produced_chain"),
        QLatin1String("fix_size"), QLatin1String("location_manual_input"), QLatin1String("collection"),
        QLatin1String("date_filters"), QLatin1String("source_gallery"), QLatin1String("dynamic_list"),
        QLatin1String("warning"), QLatin1String("confirm"), QLatin1String("uin"), QLatin1String("address"),
        QLatin1String("sign_required"), QLatin1String("document_file")};
    const std::array<QJsonValue, KeyCount> members = jsonMembers(json, keys);
    // A member that is missing, null or not an object becomes an empty object, so the nested
    // parsers can be called without a check for presence.
    const auto object = [&members](Key key) { return members[key].toObject(); };

    ServerComponentParamsData params;
    params.list = ServerListParamsData::fromJson(object(List));
    params.listGallery = ServerListParamsData::fromJson(object(ListGallery));

    // A duration rule of an audio component replaces the "validation" object altogether.
    const QJsonObject audio = object(Audio);
    // Only a JSON true selects the duration rule. With {"validate_duration": true} the
    // "validation" member is not read at all, even if sent; with false, or with no "audio" object,
    // it is the source.
    if (audio.value(QLatin1String("validate_duration")).toBool())
        params.validation = ServerValidationData::fromMinMaxJson(audio);
    else
        params.validation = ServerValidationData::fromJson(object(Validation));

    params.inputType = members[InputType].toString();

    // Kept in a variable because the two input dimension fields below are read from this same
    // object, although they are stored beside properties and not inside it.
    const QJsonObject properties = object(Properties);
    params.properties = ComponentPropertiesData::fromJson(properties);

    const QJsonObject producedChain = object(ProducedChain);
    // Set by content: a missing key, null and {} all leave it unset.
    if (!producedChain.isEmpty())
        params.producedChain = ServerProducedChainData::fromJson(producedChain);

    params.fixSize = members[FixSize].toBool();
    params.locationManualInput = members[LocationManualInput].toBool();

    // Follows the same rule as the produced chain, so an empty object counts as no collection.
    const QJsonObject collection = object(Collection);
    if (!collection.isEmpty())
        params.collection = ServerCollectionData::fromJson(collection);

    params.dateFilters = DateFilters::fromJson(object(DateFiltersKey));
    params.hasInputDimension = properties.value(QLatin1String("has_input_dimension")).toBool();
    params.inputDimensionValue = properties.value(QLatin1String("input_dimension_value")).toString();
    // Defaults to true, unlike the other flags here: only an explicit JSON false turns it off, and
    // null or a missing key leaves it on.
    params.sourceGallery = members[SourceGallery].toBool(true);
    params.viewType = object(DynamicList).value(QLatin1String("view_type")).toString();
    params.warning = ComponentWarningData::fromJson(object(Warning));
    params.confirm = ConfirmParams::fromJson(object(Confirm));
    params.uin = UinParams::fromJson(object(Uin));
    params.address = AddressParams::fromJson(object(Address));

    // Set by presence, which gives three states: unset without the key, true for a JSON true, and
    // false for any other value, null included.
    if (!members[SignRequired].isUndefined())
        params.signRequired = members[SignRequired].toBool(false);
    // Presence alone decides here as well, so {} or null still sets the member, from an empty
    // object. The same input would leave producedChain unset.
    if (!members[DocumentFile].isUndefined())
        params.documentFile = PrintFormsParams::fromJson(members[DocumentFile].toObject());
    return params;
}

// Compares each field that the constructor takes. Optionals are equal when both are unset or both
// hold equal values, so a signRequired that was not sent differs from one sent as false.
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
