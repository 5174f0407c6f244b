/*
 * Turns a typed answer into the columns of its stored row, choosing the columns by the answer's
 * kind. AnswerFactory::createAnswer reads the same columns back, so a change of column or format
 * here needs the matching change there. Dates and date-times pass through storedDate and
 * storedDateTime, which turn the displayed form into ISO text and let already stored forms
 * through. The position data is copied after the switch for every kind, including those that have
 * no case of their own.
 */
#include "AnswerColumns.h"
#include "common/utils/FormatUtils.h"

#include "engine/answers/AddressAnswer.h"
#include "engine/answers/ChainManagerAnswer.h"
#include "engine/answers/attachments/AudioAnswer.h"
#include "engine/answers/attachments/GalleryAnswer.h"
#include "engine/answers/choice/BaseChoiceAnswer.h"
#include "engine/answers/choice/BaseExternalChoiceAnswer.h"
#include "engine/answers/geo/GeoAnswer.h"
#include "engine/answers/text/CalendarAnswer.h"
#include "engine/answers/text/ConfirmAnswer.h"
#include "engine/answers/text/DateAnswer.h"
#include "engine/answers/text/FloatAnswer.h"
#include "engine/answers/text/IntAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "engine/answers/text/TimeAnswer.h"
#include "model/content/answers/AnsweredComponentData.h"

#include <QDate>
#include <QDateTime>

namespace AnswerColumns {

namespace {

// Keeps order and repeats; the factory's variantsToInts is the way back.
QVector<QVariant> idsToVariants(const QList<int> &ids)
{
    QVector<QVariant> values;
    values.reserve(ids.size());
    for (const int id : ids)
        values.append(id);
    return values;
}

// An absent value stays absent and does not become 0. A double holds every 32-bit int exactly, so
// truncatedInt in the factory gets the same number back.
boost::optional<double> toDouble(const boost::optional<int> &value)
{
    return value ? boost::optional<double>(*value) : boost::none;
}

} // namespace

// Tries the displayed form first: "05.03.2024" becomes "2024-03-05". A text already in ISO form is
// returned unchanged, so storing the result again changes nothing. A date that does not exist,
// such as "31.02.2024", fails both parses and ends as an empty text.
QString storedDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        return date.toString(Qt::ISODate);
    // The form every earlier save wrote: saving the answer again must not lose it.
    if (QDate::fromString(text, Qt::ISODate).isValid())
        return text;
    return QString();
}

QString storedDateTime(const QString &text)
{
    QDateTime dateTime = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy HH:mm"));
    // A second try for an hour written with one digit, as in "05.03.2024 9:07".
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy H:mm"));
    if (dateTime.isValid())
        return dateTime.toUTC().toString(Qt::ISODate);
    // The forms earlier saves and the server's values left ("2024-03-05 9:07:00" among them): saving the
    // answer again must not lose it.
    if (QDateTime::fromString(text, Qt::ISODate).isValid() || parseDateTime(text).isValid())
        return text;
    return QString();
}

// Updates the row in place and leaves columns of other kinds alone, so a row reused for an answer
// of another kind still carries the old values in them.
void write(const Answer &answer, AnsweredComponentData &row)
{
    // The casts below are unchecked and rely on typeId() matching the real class of the answer. A
    // new kind must be put under a case whose cast fits its class.
    switch (answer.typeId()) {
    case Answer::Audio: {
        const auto &audio = static_cast<const AudioAnswer &>(answer);
        row.listAnswer = idsToVariants(audio.attachmentIds);
        row.numericAnswer = toDouble(audio.numericValue);
        row.minDurationMSec = audio.minDuration;
        row.maxDurationMSec = audio.maxDuration;
        break;
    }
    case Answer::Date:
        row.stringAnswer = storedDate(static_cast<const DateAnswer &>(answer).text);
        break;
    case Answer::Calendar:
        row.stringAnswer = storedDateTime(static_cast<const CalendarAnswer &>(answer).text);
        break;
    case Answer::Time:
        row.stringAnswer = static_cast<const TimeAnswer &>(answer).text;
        break;
    case Answer::Float:
        row.numericAnswer = static_cast<const FloatAnswer &>(answer).value;
        break;
    // The photo checks travel as JSON text in suspect, from which the factory builds the list
    // again with PhotoCheckData::listFromJsonString.
    case Answer::Gallery: {
        const auto &gallery = static_cast<const GalleryAnswer &>(answer);
        row.listAnswer = idsToVariants(gallery.attachmentIds);
        row.suspect = gallery.photoChecksJson();
        break;
    }
    case Answer::Geo:
        row.checkInAnswer = static_cast<const GeoAnswer &>(answer).checkIn;
        break;
    case Answer::Int:
        row.numericAnswer = toDouble(static_cast<const IntAnswer &>(answer).value);
        break;
    case Answer::Confirm:
        row.numericAnswer = toDouble(static_cast<const ConfirmAnswer &>(answer).value);
        break;
    case Answer::MultiChoice:
    case Answer::MultiChoicePhoto:
    case Answer::SingleChoicePhoto:
        row.listAnswer = static_cast<const BaseChoiceAnswer &>(answer).selectedIds.toVector();
        break;
    // Of the choice kinds, this one also stores the colours. They are not only for the answer
    // itself: rebuildProducedChain looks in the row's subChainsColors when a chain instance has no
    // colour of its own.
    case Answer::SingleChoice: {
        const auto &choice = static_cast<const BaseChoiceAnswer &>(answer);
        row.listAnswer = choice.selectedIds.toVector();
        row.subChainsColors = choice.colors;
        break;
    }
    case Answer::String:
    case Answer::QRCode:
        row.stringAnswer = static_cast<const StringAnswer &>(answer).text;
        break;
    case Answer::Video:
    case Answer::FileDocument:
        row.listAnswer = idsToVariants(static_cast<const BaseAttachmentAnswer &>(answer).attachmentIds);
        break;
    // These kinds are stored in their text form. For paper templates and addresses the factory
    // parses that text as JSON when it reads the row.
    case Answer::PaperTemplates:
    case Answer::GeneratorUin:
    case Answer::Address:
        row.stringAnswer = answer.stringAnswer();
        break;
    case Answer::ExternalList:
    case Answer::ExternalCheckBox: {
        QVector<QVariant> values;
        for (const QVariantMap &value : static_cast<const BaseExternalChoiceAnswer &>(answer).values)
            values.append(value);
        row.listAnswer = values;
        break;
    }
    // Only the chain id, the positions and the checked flags are stored; labels, validity and the
    // rest are worked out again on reading. Chain 12 with instances at positions 0 and 2, the
    // second unchecked, gives numericAnswer 12, listAnswer 0, 2 and flags true, false. Both lists
    // are filled in one loop because the flag is later found by its place in the list, not by
    // position.
    case Answer::ChainManager: {
        const auto &manager = static_cast<const ChainManagerAnswer &>(answer);
        QVector<QVariant> positions;
        QList<bool> checked;
        for (const ProducedChainItem &chain : manager.producedChains) {
            positions.append(chain.answeredPosition);
            checked.append(chain.isChecked);
        }
        row.listAnswer = positions;
        row.isChainCheckedAnswer = checked;
        // A manager that names no chain reads back as such only with the column unset.
        row.numericAnswer = manager.producedChainId >= 0 ? boost::optional<double>(manager.producedChainId)
                                                         : boost::none;
        break;
    }
    // Kinds without a case keep their value columns untouched but still get the position below.
    default:
        break;
    }
    row.geoValue = answer.geoData;
}

} // namespace AnswerColumns
