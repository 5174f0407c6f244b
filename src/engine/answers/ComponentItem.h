#pragma once

#include "api/answers/ServerAnswerComponentData.h"
#include "engine/answers/Answer.h"
#include "engine/answers/ValidationItem.h"
#include "model/content/answers/AnswerGeoData.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/content/entities/ComponentEntity.h"
#include "model/params/ServerConditionalSettingData.h"
#include "model/params/blocks/AddressParams.h"
#include "model/params/blocks/ComponentWarningData.h"
#include "model/params/blocks/DateFilters.h"
#include "model/params/blocks/DocumentFileSettings.h"
#include "model/params/blocks/ServerCollectionData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

/**
 * One component of a loaded question as the screens, storage and the answer writers use it: its
 * key, stored answer row fields, parameters, offered values and typed answer.
 */
struct ComponentItem
{
    ComponentIdItem key;
    QString header;
    QSharedPointer<Answer> answer;
    bool isRequired = false;
    bool isVisible = false;
    ComponentEntity entity;
    ValidationItem validation;
    /** 0 none, 1 "r", 2 "ro". */
    int permission = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    int position = 0;
    bool isNeedGeo = false;
    AnswerGeoData geoValue;
    QString answerStatus;
    QString inputType;
    bool fixedSize = false;
    bool isLocationManualInput = false;
    DateFilters dateFilters;
    QString hintText;
    QString placeholder;
    bool hasInputDimension = false;
    QString inputDimensionValue;
    /** Storage sets it for a component without stored parameters. */
    bool isSourceGallery = false;
    QList<int> enabledElements;
    ComponentWarningData warning;
    QString confirmType;
    AddressParams addressParams;
    boost::optional<QString> kbk;
    boost::optional<QString> urn;
    boost::optional<ServerCollectionData> collection;
    bool isSignRequired = false;
    bool noConfirm = false;
    boost::optional<bool> autostart;
    boost::optional<int> distanceFilter;
    bool forceSend = false;
    boost::optional<DocumentFileSettings> printSettings;
    boost::optional<QList<ServerConditionalSettingData>> colorSettings;
    QStringList code;

    /** The server word of the answer being sent; set by the answer writer, not by the constructor. */
    QString typeWord;

    ComponentItem() = default;
    ComponentItem(const ComponentIdItem &key, const QString &header, const QSharedPointer<Answer> &answer,
                  bool isRequired, bool isVisible, const ComponentEntity &entity, const ValidationItem &validation,
                  int permission, qint64 startTime, qint64 endTime, int position, bool isNeedGeo,
                  const AnswerGeoData &geoValue, const QString &answerStatus, const QString &inputType,
                  bool fixedSize, bool isLocationManualInput, const DateFilters &dateFilters,
                  const QString &hintText, const QString &placeholder, bool hasInputDimension,
                  const QString &inputDimensionValue, bool isSourceGallery, const QList<int> &enabledElements,
                  const ComponentWarningData &warning, const QString &confirmType,
                  const AddressParams &addressParams, const boost::optional<QString> &kbk,
                  const boost::optional<QString> &urn, const boost::optional<ServerCollectionData> &collection,
                  bool isSignRequired, bool noConfirm, const boost::optional<bool> &autostart,
                  const boost::optional<int> &distanceFilter, bool forceSend,
                  const boost::optional<DocumentFileSettings> &printSettings,
                  const boost::optional<QList<ServerConditionalSettingData>> &colorSettings,
                  const QStringList &code);

    /** Whether the component counts as done; an item without an answer never does. */
    bool isValid() const;

    /** The stored position when the component needs one, else the default. */
    AnswerGeoData sentGeoValue() const;

    /** Id, times and the position (when the component needs one) as the answers body carries them. */
    ServerAnswerComponentData serverComponent() const;
};
