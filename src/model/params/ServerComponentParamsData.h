#pragma once

#include "model/params/blocks/AddressParams.h"
#include "model/params/ComponentPropertiesData.h"
#include "model/params/blocks/ComponentWarningData.h"
#include "model/params/blocks/ConfirmParams.h"
#include "model/params/blocks/DateFilters.h"
#include "model/params/blocks/PrintFormsParams.h"
#include "model/params/blocks/ServerCollectionData.h"
#include "model/params/ServerListParamsData.h"
#include "model/params/ServerProducedChainData.h"
#include "model/params/ServerValidationData.h"
#include "model/params/blocks/UinParams.h"

#include <QJsonObject>
#include <QString>

#include <boost/optional.hpp>

/**
 * The "params" object of a component, a chain, a project component parameters entry or a process
 * variable, as the server sends it.
 */
struct ServerComponentParamsData
{
    ServerListParamsData list;
    ServerListParamsData listGallery;
    /** The "validation" rule, or the duration rule of "audio" when it asks to validate durations. */
    ServerValidationData validation;
    ComponentPropertiesData properties;
    boost::optional<ServerProducedChainData> producedChain;
    QString inputType;
    bool fixSize = false;
    bool locationManualInput = false;
    boost::optional<ServerCollectionData> collection;
    DateFilters dateFilters;
    bool hasInputDimension = false;
    QString inputDimensionValue;
    /** The top-level "source_gallery"; "properties" carries its own "sourse_gallery" beside it. */
    bool sourceGallery = true;
    QString viewType;
    ComponentWarningData warning;
    ConfirmParams confirm;
    AddressParams address;
    UinParams uin;
    boost::optional<bool> signRequired;
    boost::optional<PrintFormsParams> documentFile;

    ServerComponentParamsData() = default;
    ServerComponentParamsData(const ServerListParamsData &list,
                              const ServerListParamsData &listGallery,
                              const ServerValidationData &validation,
                              const ComponentPropertiesData &properties,
                              const boost::optional<ServerProducedChainData> &producedChain,
                              const QString &inputType, bool fixSize, bool locationManualInput,
                              const boost::optional<ServerCollectionData> &collection,
                              const DateFilters &dateFilters, bool hasInputDimension,
                              const QString &inputDimensionValue, bool sourceGallery,
                              const QString &viewType, const ComponentWarningData &warning,
                              const ConfirmParams &confirm, const AddressParams &address,
                              const UinParams &uin, const boost::optional<bool> &signRequired,
                              const boost::optional<PrintFormsParams> &documentFile);

    /** Never fails: an empty object gives a complete record of defaults. */
    static ServerComponentParamsData fromJson(const QJsonObject &json);

    bool operator==(const ServerComponentParamsData &other) const;
    bool operator!=(const ServerComponentParamsData &other) const { return !(*this == other); }
};
