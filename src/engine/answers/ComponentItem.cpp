/*
 * Holds one component's settings together with its current answer, decides whether that answer is
 * acceptable, and builds the component data for the server. isValid combines the required flag
 * with the answer's own emptiness and validation. serverComponent takes its location through
 * sentGeoValue, so the isNeedGeo flag governs what is sent.
 */
#include "engine/answers/ComponentItem.h"

#include "engine/answers/AddressAnswer.h"

// Many neighbouring parameters share a type or convert silently, such as the flags and numbers, so
// swapped arguments can compile without an error; check the order at the call when adding one.
ComponentItem::ComponentItem(const ComponentIdItem &key, const QString &header, const QSharedPointer<Answer> &answer,
                             bool isRequired, bool isVisible, const ComponentEntity &entity,
                             const ValidationItem &validation, int permission, qint64 startTime, qint64 endTime,
                             int position, bool isNeedGeo, const AnswerGeoData &geoValue,
                             const QString &answerStatus, const QString &inputType, bool fixedSize,
                             bool isLocationManualInput, const DateFilters &dateFilters, const QString &hintText,
                             const QString &placeholder, bool hasInputDimension,
                             const QString &inputDimensionValue, bool isSourceGallery,
                             const QList<int> &enabledElements, const ComponentWarningData &warning,
                             const QString &confirmType, const AddressParams &addressParams,
                             const boost::optional<QString> &kbk, const boost::optional<QString> &urn,
                             const boost::optional<ServerCollectionData> &collection, bool isSignRequired,
                             bool noConfirm, const boost::optional<bool> &autostart,
                             const boost::optional<int> &distanceFilter, bool forceSend,
                             const boost::optional<DocumentFileSettings> &printSettings,
                             const boost::optional<QList<ServerConditionalSettingData>> &colorSettings,
                             const QStringList &code)
    : key(key)
    , header(header)
    , answer(answer)
    , isRequired(isRequired)
    , isVisible(isVisible)
    , entity(entity)
    , validation(validation)
    , permission(permission)
    , startTime(startTime)
    , endTime(endTime)
    , position(position)
    , isNeedGeo(isNeedGeo)
    , geoValue(geoValue)
    , answerStatus(answerStatus)
    , inputType(inputType)
    , fixedSize(fixedSize)
    , isLocationManualInput(isLocationManualInput)
    , dateFilters(dateFilters)
    , hintText(hintText)
    , placeholder(placeholder)
    , hasInputDimension(hasInputDimension)
    , inputDimensionValue(inputDimensionValue)
    , isSourceGallery(isSourceGallery)
    , enabledElements(enabledElements)
    , warning(warning)
    , confirmType(confirmType)
    , addressParams(addressParams)
    , kbk(kbk)
    , urn(urn)
    , collection(collection)
    , isSignRequired(isSignRequired)
    , noConfirm(noConfirm)
    , autostart(autostart)
    , distanceFilter(distanceFilter)
    , forceSend(forceSend)
    , printSettings(printSettings)
    , colorSettings(colorSettings)
    , code(code)
{
}

bool ComponentItem::isValid() const
{
    // Without an answer object the component is invalid even when it is not required.
    if (!answer)
        return false;
    if (answer->typeId() == Answer::ChainManager) {
        const bool ok = answer->validate().isValid;
        // An empty list of chains validates as true, so a required component also needs the test
        // for emptiness. An optional one passes when it is empty or when its chains are valid.
        return isRequired ? ok && !answer->isEmpty() : ok || answer->isEmpty();
    }
    bool empty = answer->isEmpty();
    // An address answer is never empty by itself, but one without an address must not pass as given.
    if (const auto address = answer.dynamicCast<AddressAnswer>())
        empty = address->address.fullAddress.trimmed().isEmpty();
    // Emptiness is settled before validate, because checks such as the string one reject an empty
    // value and would fail an optional component left blank.
    if (empty)
        return !isRequired;
    return answer->validate().isValid;
}

ServerAnswerComponentData ComponentItem::serverComponent() const
{
    // Carries the component id, the times and the location, but not the answer itself.
    return ServerAnswerComponentData(key.componentId, startTime, endTime, sentGeoValue());
}

AnswerGeoData ComponentItem::sentGeoValue() const
{
    // When no location is needed a default one is returned, while the stored geoValue stays
    // unchanged.
    return isNeedGeo ? geoValue : AnswerGeoData();
}
