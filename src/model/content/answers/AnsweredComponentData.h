#pragma once

#include "model/content/answers/AnswerGeoData.h"
#include "model/content/answers/CheckInAnswer.h"
#include "model/kinds/ComponentType.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

/** The answer of one component in one pass of its chain (table "answeredcomponentdata"). */
struct AnsweredComponentData
{
    /** The question component id. */
    int id = 0;
    int chainId = 0;
    int answeredPosition = 0;
    int questionId = 0;
    int executionId = 0;
    QString header;
    bool isRequired = false;
    ComponentType componentType;
    qint64 startTime = 0;
    qint64 endTime = 0;
    boost::optional<double> numericAnswer;
    QString stringAnswer;
    QVector<QVariant> listAnswer;
    QList<int> enabledElements;
    /** One flag per produced chain. */
    QList<bool> isChainCheckedAnswer;
    boost::optional<CheckInAnswer> checkInAnswer;
    bool isPreAnswered = false;
    int position = 0;
    bool isVisible = false;
    bool isNeedGeo = false;
    QString answerStatus;
    AnswerGeoData geoValue;
    /** Whole seconds, whatever the name says. */
    qint64 minDurationMSec = 0;
    /** Whole seconds, whatever the name says. */
    qint64 maxDurationMSec = 0;
    QMap<int, QString> subChainsColors;
    QMap<int, QString> subChainsImages;
    QMap<int, QString> subChainsImagesCodes;
    /** The photo checks of a gallery answer as indented JSON array text; empty for other kinds. */
    QString suspect;
    QStringList code;
    QString sExecutionId;
    QString uuid;

    AnsweredComponentData() = default;
    AnsweredComponentData(int id, int chainId, int answeredPosition, int questionId, int executionId,
                          const QString &header, bool isRequired, const ComponentType &componentType,
                          qint64 startTime, qint64 endTime, boost::optional<double> numericAnswer,
                          const QString &stringAnswer, const QVector<QVariant> &listAnswer,
                          const QList<int> &enabledElements, const QList<bool> &isChainCheckedAnswer,
                          boost::optional<CheckInAnswer> checkInAnswer, bool isPreAnswered, int position,
                          bool isVisible, bool isNeedGeo, const QString &answerStatus,
                          const AnswerGeoData &geoValue, qint64 minDurationMSec, qint64 maxDurationMSec,
                          const QMap<int, QString> &subChainsColors, const QMap<int, QString> &subChainsImages,
                          const QMap<int, QString> &subChainsImagesCodes, const QString &suspect,
                          const QStringList &code, const QString &sExecutionId, const QString &uuid);

    /**
     * Stores the style of one produced chain; false when the three texts are already there.
     * The lookups leave an empty entry under a key that had none, as the stored maps always did.
     */
    bool setSubChainStyle(int key, const QString &color, const QString &image, const QString &imageCode);
    void removeSubChainStyle(int key);

    QString toString() const;

    bool operator==(const AnsweredComponentData &other) const;
    bool operator!=(const AnsweredComponentData &other) const { return !(*this == other); }
};
