/*
 * Builds, compares and prints an answered component, and keeps the look of its sub-chains up to
 * date. That look is spread over three maps, for color, image and image code, which share their
 * keys; the set and remove methods change all three together so that a key does not linger in one
 * of them. The maps take part in equality, so a change of style alone makes two answers differ.
 */
#include "model/content/answers/AnsweredComponentData.h"

// Copies each argument into the field of the same name and checks nothing. Many neighbours share a
// type, such as the five leading ints and the two times, so their order at the call needs care.
AnsweredComponentData::AnsweredComponentData(
    int id, int chainId, int answeredPosition, int questionId, int executionId, const QString &header,
    bool isRequired, const ComponentType &componentType, qint64 startTime, qint64 endTime,
    boost::optional<double> numericAnswer, const QString &stringAnswer, const QVector<QVariant> &listAnswer,
    const QList<int> &enabledElements, const QList<bool> &isChainCheckedAnswer,
    boost::optional<CheckInAnswer> checkInAnswer, bool isPreAnswered, int position, bool isVisible,
    bool isNeedGeo, const QString &answerStatus, const AnswerGeoData &geoValue, qint64 minDurationMSec,
    qint64 maxDurationMSec, const QMap<int, QString> &subChainsColors, const QMap<int, QString> &subChainsImages,
    const QMap<int, QString> &subChainsImagesCodes, const QString &suspect, const QStringList &code,
    const QString &sExecutionId, const QString &uuid)
    : id(id)
    , chainId(chainId)
    , answeredPosition(answeredPosition)
    , questionId(questionId)
    , executionId(executionId)
    , header(header)
    , isRequired(isRequired)
    , componentType(componentType)
    , startTime(startTime)
    , endTime(endTime)
    , numericAnswer(numericAnswer)
    , stringAnswer(stringAnswer)
    , listAnswer(listAnswer)
    , enabledElements(enabledElements)
    , isChainCheckedAnswer(isChainCheckedAnswer)
    , checkInAnswer(checkInAnswer)
    , isPreAnswered(isPreAnswered)
    , position(position)
    , isVisible(isVisible)
    , isNeedGeo(isNeedGeo)
    , answerStatus(answerStatus)
    , geoValue(geoValue)
    , minDurationMSec(minDurationMSec)
    , maxDurationMSec(maxDurationMSec)
    , subChainsColors(subChainsColors)
    , subChainsImages(subChainsImages)
    , subChainsImagesCodes(subChainsImagesCodes)
    , suspect(suspect)
    , code(code)
    , sExecutionId(sExecutionId)
    , uuid(uuid)
{
}

// Returns true when at least one of the three texts was changed and false when all matched, so a
// caller can skip work for a repeated style. For a new key 4 with color "red" the first call
// returns true, the same call again returns false, and a call with just another image returns
// true. For a new key with three empty texts the result is false, yet the key is then present in
// all three maps.
bool AnsweredComponentData::setSubChainStyle(int key, const QString &color, const QString &image,
                                             const QString &imageCode)
{
    // operator[] inserts the empty text under a new key before comparing.
    if (subChainsColors[key] == color && subChainsImages[key] == image && subChainsImagesCodes[key] == imageCode)
        return false;
    // All three are written even if one differed, because the && above may have stopped early and
    // left the key out of the later maps.
    subChainsColors[key] = color;
    subChainsImages[key] = image;
    subChainsImagesCodes[key] = imageCode;
    return true;
}

// Takes the key out of the maps instead of blanking its texts: a key with an empty text still
// counts in equality, a removed one does not. A key that is not there is no error, since
// QMap::remove then does nothing.
void AnsweredComponentData::removeSubChainStyle(int key)
{
    subChainsColors.remove(key);
    subChainsImages.remove(key);
    subChainsImagesCodes.remove(key);
}

// Prints a selection of the fields, with "..." where others are left out, so two different answers
// can give the same text. Use operator== to tell them apart.
QString AnsweredComponentData::toString() const
{
    // Texts are appended, not substituted, so a "%1" inside a header stays as it is.
    return QStringLiteral("{ id:") + QString::number(id) + QStringLiteral(", chainId:") + QString::number(chainId)
        + QStringLiteral(", answeredPosition:") + QString::number(answeredPosition)
        + QStringLiteral(", questionId:") + QString::number(questionId) + QStringLiteral(", executionId:")
        + QString::number(executionId) + QStringLiteral(", header: \"") + header
        + QStringLiteral("\", ..., position:") + QString::number(position)
        + QStringLiteral(", ..., answerStatus: \"") + answerStatus + QStringLiteral("\"}");
}

// Covers the times, uuid and status as well as the answer itself, so the same answer given twice
// at different times is not equal.
bool AnsweredComponentData::operator==(const AnsweredComponentData &other) const
{
    // An unset numericAnswer does not equal one that holds 0, and listAnswer must agree in order
    // as well as in content.
    return id == other.id && chainId == other.chainId && answeredPosition == other.answeredPosition
        && questionId == other.questionId && executionId == other.executionId && header == other.header
        && isRequired == other.isRequired && componentType == other.componentType
        && startTime == other.startTime && endTime == other.endTime && numericAnswer == other.numericAnswer
        && stringAnswer == other.stringAnswer && listAnswer == other.listAnswer
        && enabledElements == other.enabledElements && isChainCheckedAnswer == other.isChainCheckedAnswer
        && checkInAnswer == other.checkInAnswer && isPreAnswered == other.isPreAnswered
        && position == other.position && isVisible == other.isVisible && isNeedGeo == other.isNeedGeo
        && answerStatus == other.answerStatus && geoValue == other.geoValue
        && minDurationMSec == other.minDurationMSec && maxDurationMSec == other.maxDurationMSec
        && subChainsColors == other.subChainsColors && subChainsImages == other.subChainsImages
        && subChainsImagesCodes == other.subChainsImagesCodes && suspect == other.suspect
        && code == other.code && sExecutionId == other.sExecutionId && uuid == other.uuid;
}
