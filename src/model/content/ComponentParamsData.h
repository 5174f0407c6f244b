/*
 * Declares the record of settings that accompanies a component within an execution. The execution
 * id and component id together tie it to its component through belongsTo; the remaining fields are
 * plain values that nothing here cross-checks. Optional fields keep "not given" apart from a given
 * false, zero or empty value. A default record has zero ids, false flags and unset optionals.
 */
#pragma once

#include "model/kinds/ValidationType.h"
#include "model/params/blocks/DateFilters.h"
#include "model/params/blocks/PrintFormsParams.h"
#include "model/params/blocks/ServerCollectionData.h"
#include "model/params/ServerConditionalSettingData.h"

#include <boost/optional.hpp>

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

/* Declared only, because belongsTo takes them by reference; the source file includes their full
   definitions. */
struct ComponentData;
struct SelectedComponentData;

/** The parameters of one component of one execution (table "componentparamsdata"). */
struct ComponentParamsData
{
    /* With componentId this is what belongsTo matches on; 0 until set. */
    int executionId = 0;
    /** The question component id. */
    int componentId = 0;
    /* Not part of the match in belongsTo, but it does count in operator==. */
    int projectId = 0;
    ValidationType validationType;
    /** The operand as the server sent it. */
    QJsonValue validationValue;
    /** The operand taken from another component. */
    QJsonValue validationComponentValue;
    /** The chain a chain-manager component produces. */
    boost::optional<int> producedChainId;
    QString inputType;
    QString errorMessage;
    bool fixedSize = false;
    bool isLocationManualInput = false;
    /* Unset and set to a default collection are different states, and operator== tells them apart. */
    boost::optional<ServerCollectionData> collectionData;
    DateFilters dateFilters;
    QString hintText;
    QString placeholder;
    bool hasInputDimension = false;
    QString inputDimensionValue;
    bool isSourceGallery = false;
    QString viewType;
    /* The three JSON objects are kept unparsed, so keys this code does not know survive; an empty
       object is the default. */
    QJsonObject warning;
    QJsonObject confirm;
    QJsonObject address;
    boost::optional<QString> kbk;
    boost::optional<QString> urn;
    bool isSignRequired = false;
    bool noConfirm = false;
    /* Has three states. Testing the optional itself asks whether a value was given, not whether it
       is true: one holding false still passes such a test, so read the value after checking for
       presence. */
    boost::optional<bool> autostart;
    /* Check for presence before reading: unset is not the same as 0. */
    boost::optional<int> distanceFilter;
    bool forceSend = false;
    boost::optional<PrintFormsParams> printSettings;
    /** Colours of produced chains and choice values, by condition. */
    boost::optional<QList<ServerConditionalSettingData>> colorSettings;

    /* Leaves the ids at 0, so fill in executionId and componentId before relying on belongsTo. */
    ComponentParamsData() = default;
    /* The parameters follow the order of the fields above; keep both lists and the initialisers in
       the same order, because members are initialised as declared. */
    ComponentParamsData(int executionId, int componentId, int projectId, const ValidationType &validationType,
                        const QJsonValue &validationValue, const QJsonValue &validationComponentValue,
                        boost::optional<int> producedChainId, const QString &inputType,
                        const QString &errorMessage, bool fixedSize, bool isLocationManualInput,
                        boost::optional<ServerCollectionData> collectionData, const DateFilters &dateFilters,
                        const QString &hintText, const QString &placeholder, bool hasInputDimension,
                        const QString &inputDimensionValue, bool isSourceGallery, const QString &viewType,
                        const QJsonObject &warning, const QJsonObject &confirm, const QJsonObject &address,
                        boost::optional<QString> kbk, boost::optional<QString> urn, bool isSignRequired,
                        bool noConfirm, boost::optional<bool> autostart, boost::optional<int> distanceFilter,
                        bool forceSend, boost::optional<PrintFormsParams> printSettings,
                        boost::optional<QList<ServerConditionalSettingData>> colorSettings);

    /** The parameters of a component: same execution, same component id, whatever the chain or question. */
    bool belongsTo(const ComponentData &component) const;
    /* Matches a selected component by the same two ids. */
    bool belongsTo(const SelectedComponentData &component) const;

    bool operator==(const ComponentParamsData &other) const;
    bool operator!=(const ComponentParamsData &other) const { return !(*this == other); }
};
