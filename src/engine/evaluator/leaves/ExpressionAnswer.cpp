/*
 * Converts a stored answer into the value that operators compare, by the component's type. A leaf
 * parsed from a condition keeps the state and a reference, and converts afresh at each evaluation;
 * one built from a given answer converts once, in its constructor. In both cases parseComponent
 * writes the result to m_value. "No answer" is expressed as a null QVariant, never as an empty
 * text or list.
 */
#include "ExpressionAnswer.h"

#include "common/constants/ConditionKeys.h"
#include "common/utils/FormatUtils.h"
#include "engine/evaluator/ExpressionContext.h"

#include <QDateTime>
#include <QDebug>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <stdexcept>

namespace {

// The entries are copied into a QVariantList, the list type that QVariant's own conversions
// understand.
QVariant listOrNull(const QVector<QVariant> &entries)
{
    if (entries.isEmpty())
        return QVariant();
    return QVariant(QVariantList(entries.cbegin(), entries.cend()));
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Looks at the first entry only; parseComponent has already refused longer lists.
QVariant singleChoiceValue(const QVector<QVariant> &entries)
{
    if (entries.isEmpty())
        return QVariant();
    const QVariant &entry = entries.first();
    // canConvert judges the type, not the content, so an id stored as text also takes this branch:
    // "12" becomes 12.
    if (entry.canConvert(QMetaType::Int))
        return QVariant(entry.toInt());
    if (entry.canConvert(QMetaType::QString))
        return QVariant(entry.toString());
    return entry;
}

// The stored text is shifted by the device's offset from UTC, as the server expects it compared.
QVariant dateTimeValue(const QString &text)
{
    if (text.isEmpty())
        return QVariant();
    const QDateTime dateTime = parseDateTime(text);
    if (!dateTime.isValid())
        return QVariant();
    // The offset is taken for the answer's own moment, so daylight saving follows that date and
    // not today's.
    const int offset = QTimeZone::systemTimeZone().offsetFromUtc(dateTime);
    // The shift may change the day: a parsed 22:30:00 with an offset of 10800 seconds becomes
    // 1:30:00 on the next day. "H" writes the hour without a leading zero.
    return QVariant(dateTime.addSecs(offset).toString(QStringLiteral("yyyy-MM-dd H:mm:ss")));
}

QVariant timeValue(const QString &text)
{
    if (text.isEmpty())
        return QVariant();
    // The server writes seconds; the time picker does not.
    const QTime time = parseTime(text);
    if (!time.isValid())
        return QVariant();
    // A time carries no date, so the offset valid now is used.
    const int offset = QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTime());
    // QTime::addSecs wraps at midnight: 23:30:00 with an offset of 10800 seconds gives "02:30:00".
    return QVariant(time.addSecs(offset).toString(Qt::TextDate));
}

// An entry that is no map, or has no such key, gives an invalid QVariant.
QVariant registryIdOf(const QVariant &entry)
{
    return entry.toMap().value(ConditionKeys::registryIdKey);
}

// Joins the ids in stored order, so entries with ids 7 and 12 give the text "7, 12"; the same ids
// in another order give a different text.
QVariant registryIdsText(const QVector<QVariant> &entries)
{
    if (entries.isEmpty())
        return QVariant();
    QStringList ids;
    for (const QVariant &entry : entries)
        ids << registryIdOf(entry).toString();
    return QVariant(ids.join(QStringLiteral(", ")));
}

} // namespace

ExpressionAnswer::ExpressionAnswer(const ConditionNode &node, const ExpressionContext &context)
    : m_state(context.progressState())
    , m_reference(AnswerReference::fromNode(node, false))
{
}

ExpressionAnswer::ExpressionAnswer(const AnsweredComponentData &component)
{
    // The virtual call resolves to this class here, which is the strict rule wanted.
    parseComponent(component);
}

QVariant ExpressionAnswer::evaluate() const
{
    // Without a state there is nothing to read again: m_value is either the given answer's value
    // or, for a leaf parsed with no execution open, still null.
    if (!m_state)
        return m_value;
    // Cleared first, because readIn skips the conversion when there is no answer and an
    // unsupported type assigns nothing. Otherwise the value of the previous evaluation would
    // remain.
    m_value = QVariant();
    m_reference.readIn(m_state, [this](const AnsweredComponentData &component) { parseComponent(component); });
    return m_value;
}

void ExpressionAnswer::requireSingleEntry(const AnsweredComponentData &component)
{
    if (component.listAnswer.size() > 1) {
        throw std::invalid_argument(
            QStringLiteral("Single choice component must have 0 or 1 answer, but %1 answers found")
                .arg(component.listAnswer.size())
                .toStdString());
    }
}

// Relies on m_value being null on entry, since the default branch leaves it untouched. An
// exception thrown here reaches evaluate()'s caller as AnswerReadError through readIn, but leaves
// the constructor as a plain std::invalid_argument.
void ExpressionAnswer::parseComponent(const AnsweredComponentData &component) const
{
    switch (component.componentType.value()) {
    case ComponentType::ListSingleChoice:
    case ComponentType::SingleChoicePhoto:
        // Must come before the conversion, which would silently take the first of several entries.
        requireSingleEntry(component);
        m_value = singleChoiceValue(component.listAnswer);
        return;
    case ComponentType::InputInt:
    case ComponentType::InputFloat:
    case ComponentType::Confirm:
        m_value = component.numericAnswer ? QVariant(*component.numericAnswer) : QVariant();
        return;
    case ComponentType::ListMultipleChoice:
    case ComponentType::Photo:
    case ComponentType::Video:
    case ComponentType::Document:
    case ComponentType::Audio:
    case ComponentType::MultiChoicePhoto:
        m_value = listOrNull(component.listAnswer);
        return;
    case ComponentType::DateTime:
        m_value = dateTimeValue(component.stringAnswer);
        return;
    case ComponentType::Time:
        m_value = timeValue(component.stringAnswer);
        return;
    case ComponentType::ExternalList:
        // Further entries are ignored here; ExternalCheckBox below is the type that reports all of
        // them.
        m_value = component.listAnswer.isEmpty() ? QVariant() : registryIdOf(component.listAnswer.first());
        return;
    case ComponentType::ExternalCheckBox:
        m_value = registryIdsText(component.listAnswer);
        return;
    case ComponentType::InputString:
    case ComponentType::Date:
    case ComponentType::QrCode:
    case ComponentType::PaperTemplates:
    case ComponentType::Uin:
    case ComponentType::Address:
        m_value = textOrNull(component.stringAnswer);
        return;
    default:
        // Positions, tracks, chain managers and unknown kinds have no value a condition can compare.
        qWarning().noquote() << "Can not parse component. Unknown type: " << component.componentType.toString();
        return;
    }
}
