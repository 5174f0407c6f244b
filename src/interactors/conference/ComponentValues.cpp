/*
 * Turns a stored answer into a notification: a title built from the component's label, the name of
 * the chosen value, its color and the label's position. The values a component offers are read
 * from storage once and then served from a cache keyed by execution and component.
 * cacheEntityValues() can fill that cache for many components with one query; otherwise
 * entityValuesOf() fills it on first use.
 */
#include "interactors/conference/ComponentValues.h"

#include "interactors/conference/VKSInteractor.h"
#include "storage/facade/LocalStorage.h"

#include <QMap>
#include <QMultiMap>
#include <QSet>

namespace {

const QString ConstantFill = QStringLiteral("constant");
const QString NoColor = QStringLiteral("#FFFFFF");

} // namespace

ComponentValues::ComponentValues(VKSInteractor *interactor, LocalStorage *storage)
    : m_interactor(interactor)
    , m_storage(storage)
{
}

// Values whose id is not a number are left out, so the result can be shorter than the list of
// values.
QVector<qint64> ComponentValues::offeredIds(int executionId, int componentId)
{
    QVector<qint64> ids;
    for (const VaskEntityValueData &value : entityValuesOf(executionId, componentId)) {
        bool isNumber = false;
        const qint64 id = value.id.toLongLong(&isNumber);
        if (isNumber)
            ids.append(id);
    }
    return ids;
}

// Nothing is emitted when the component has no label position or none of its values has the
// answer's id.
void ComponentValues::notifyAnswer(const AnsweredComponentData &stored, std::int64_t answer)
{
    int position = 0;
    if (!m_storage->getNotificationLabelPosition(position, stored.executionId, stored.chainId, stored.id))
        return;
    const QString title = notificationTitle(stored, position);
    for (const VaskEntityValueData &value : entityValuesOf(stored.executionId, stored.id)) {
        if (value.id.toLongLong() != answer)
            continue;
        emit m_interactor->notificationSetAnswer(title, value.name, answerColor(stored, answer), position);
    }
}

// Only the first label counts. One that names no component (an id below 1) gives its own constant
// text, or else the answer's text; one that names a component is filled with that component's
// answer to the same question, and the title is empty when that answer cannot be read.
QString ComponentValues::notificationTitle(const AnsweredComponentData &stored, int labelPosition) const
{
    const QList<NotificationLabelData> labels =
        m_storage->getNotificationLabels(stored.executionId, stored.chainId, labelPosition);
    if (labels.isEmpty())
        return stored.stringAnswer;
    NotificationLabelData label = labels.first();
    const auto labelText = [](const NotificationLabelData &filled) {
        // All parts go into one arg() call, so a "%1" inside an answer's text is not taken for a
        // placeholder.
        return filled.prefix.isEmpty() ? QStringLiteral("%1%2").arg(filled.fillValue, filled.postfix)
                                       : QStringLiteral("%1%2%3").arg(filled.prefix, filled.fillValue, filled.postfix);
    };
    if (label.questionComponentId < 1) {
        if (label.fillType == ConstantFill && !label.fillValue.isEmpty())
            return labelText(label);
        return stored.stringAnswer;
    }
    QString answer;
    if (!m_storage->getStringAnswer(answer, stored.executionId, stored.chainId, stored.answeredPosition,
                                    stored.questionId, label.questionComponentId))
        return QString();
    label.fillValue = answer;
    return labelText(label);
}

const QList<VaskEntityValueData> &ComponentValues::entityValuesOf(int executionId, int componentId)
{
    const std::pair<int, int> key(executionId, componentId);
    auto cached = m_entityValues.find(key);
    if (cached == m_entityValues.end()) {
        const QMultiMap<int, VaskEntityValueData> stored =
            m_storage->getEntityValuesForComponents(executionId, {componentId});
        QList<VaskEntityValueData> values;
        // The map gives a key's values newest first; the notifications follow the stored order.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            values.prepend(it.value());
        // None stored yet: asked again next time rather than remembered as none.
        if (values.isEmpty()) {
            // The function returns a reference, so the empty list has to outlive the call.
            static const QList<VaskEntityValueData> none;
            return none;
        }
        cached = m_entityValues.emplace(key, values).first;
    }
    return cached->second;
}

void ComponentValues::cacheEntityValues(int executionId, const QList<int> &componentIds)
{
    QSet<int> missing;
    for (int componentId : componentIds) {
        // Components already cached must stay out of the query: the loop below prepends to
        // whatever list is there and would double their values.
        if (m_entityValues.find({executionId, componentId}) == m_entityValues.end())
            missing.insert(componentId);
    }
    if (missing.isEmpty())
        return;
    const QMultiMap<int, VaskEntityValueData> stored =
        m_storage->getEntityValuesForComponents(executionId, missing.values());
    // The map gives a key's values newest first; the notifications follow the stored order.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_entityValues[{executionId, it.key()}].prepend(it.value());
}

// White is the fallback at each stage: no color settings, answers that could not be collected, or
// no color for this answer.
QString ComponentValues::answerColor(const AnsweredComponentData &stored, std::int64_t answer) const
{
    const QList<ComponentParamsData> params = m_storage->getComponentParams(stored.executionId, stored.id);
    if (params.isEmpty() || !params.first().colorSettings || params.first().colorSettings->isEmpty())
        return NoColor;
    m_interactor->updateAnswerState(stored.chainId, stored.answeredPosition, stored.executionId);
    QMap<int, QString> colors;
    if (!m_interactor->collectAnswers(*params.first().colorSettings, {QVariant::fromValue<qint64>(answer)}, colors))
        return NoColor;
    const QString color = colors.value(static_cast<int>(answer));
    return color.isEmpty() ? NoColor : color;
}
