#include "interactors/conference/ReceivedAnswers.h"

#include "engine/answers/choice/SingleChoiceValue.h"
#include "interactors/conference/AnswerPrecedence.h"
#include "interactors/conference/ComponentValues.h"
#include "interactors/conference/ExecutionStateAnswers.h"
#include "interactors/conference/VKSInteractor.h"
#include "storage/facade/LocalStorage.h"
#include "vks/messages/envelopes/ExecutionSetAnswer.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <utility>

using namespace DataChannelMessage;

namespace {

const QString ControlPersonRole = QStringLiteral("control_person");

} // namespace

ReceivedAnswers::ReceivedAnswers(VKSInteractor *interactor, LocalStorage *storage, ComponentValues *values,
                                 Hooks hooks)
    : m_interactor(interactor)
    , m_storage(storage)
    , m_values(values)
    , m_hooks(std::move(hooks))
{
}

void ReceivedAnswers::apply(const std::string &text)
{
    qInfo() << "onExecutionSetAnswer";
    std::string error;
    const auto message = ExecutionSetAnswer::fromJson(text, error);
    if (!error.empty()) {
        qInfo().noquote() << QStringLiteral("error: ") + QString::fromStdString(error);
        return;
    }
    const QJsonObject raw = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    // "answer": null is an answer cleared on the far side; one without "answer" has nothing to set.
    const bool cleared = message->action && !message->action->answer
        && raw.value(QLatin1String("action")).toObject().value(QLatin1String("answer")).isNull();
    if (!message->action || (!message->action->answer && !cleared))
        return;
    const Action &action = *message->action;
    if (!action.uuid || !action.endTime) {
        qDebug() << "DataChannelMessageParser: an answer without uuid or end_time is ignored";
        return;
    }
    const QByteArray uuid = QByteArray::fromStdString(*action.uuid);
    const boost::optional<AnsweredComponentData> own = m_storage->getAnsweredComponentByUuid(QString::fromUtf8(uuid));
    if (!own) {
        qDebug().noquote() << "DataChannelMessageParser: an answer of no stored component is ignored"
                           << QString::fromUtf8(uuid);
        return;
    }
    if (own->executionId != m_hooks.conferenceExecutionId()) {
        qInfo().noquote() << "DataChannelMessageParser: an answer of another execution than the conference's is dropped:"
                          << QString::fromUtf8(uuid) << own->executionId;
        return;
    }
    // A chosen value is an answer only of a component whose answer is chosen values.
    static const QSet<int> choiceKinds{ComponentType::ListSingleChoice, ComponentType::ListMultipleChoice,
                                       ComponentType::SingleChoicePhoto, ComponentType::MultiChoicePhoto};
    if (!choiceKinds.contains(own->componentType.value())) {
        qWarning().noquote() << "DataChannelMessageParser: an answer for a component that is no choice is dropped:"
                             << QString::fromUtf8(uuid);
        return;
    }
    // The checks of a choice made here: a value the component does not offer is another component's.
    const QVector<qint64> offered = m_values->offeredIds(own->executionId, own->id);
    const SingleChoiceValue value =
        cleared ? SingleChoiceValue::read(QJsonValue(QJsonValue::Null), offered) : SingleChoiceValue::of(*action.answer, offered);
    if (value.isRefused()) {
        qWarning().noquote() << "DataChannelMessageParser: the answer is dropped," << value.reason() << ":"
                             << QString::fromUtf8(uuid) << action.answer.value_or(0);
        return;
    }
    const QVector<QVariant> received = cleared ? QVector<QVariant>() : QVector<QVariant>{value.value()};
    // An edit made here after the one received wins, whatever the order the frames came in; in the same second
    // the inspector's. The peer's own answers of one second follow each other in the order it sent them: a
    // burst of its saves keeps one end time rather than running ahead of its clock.
    const bool inspector = m_interactor->isInspectorAccount();
    if (!isPeersOwnAgain(*action.uuid, *own, *action.endTime)
        && AnswerPrecedence::ownStands(own->endTime, *action.endTime, inspector)) {
        qDebug().noquote() << "DataChannelMessageParser: an answer not newer than the stored one is dropped:"
                           << QString::fromUtf8(uuid) << *action.endTime << own->endTime;
        // The control person's phone shows its own value until it hears which one stands.
        const bool fromControlPerson = message->participant && message->participant->type
            && QString::fromStdString(*message->participant->type) == ControlPersonRole;
        if (fromControlPerson && AnswerPrecedence::isTieKeptByInspector(own->endTime, *action.endTime, inspector)
            && !AnswerPrecedence::sameChoice(own->listAnswer, received))
            m_hooks.sendAnswer(*own);
        return;
    }
    const qint64 stamp = static_cast<qint64>(raw.value(QLatin1String("t")).toDouble());
    if (!isNewestAnswer(*action.uuid, *action.endTime, stamp)) {
        qDebug().noquote() << "DataChannelMessageParser: an answer older than the one applied is dropped:"
                           << QString::fromStdString(*action.uuid) << stamp;
        return;
    }
    AnsweredComponentData emptied = *own;
    emptied.listAnswer.clear();
    emptied.endTime = *action.endTime;
    const bool written = cleared ? m_storage->saveAnsweredComponents({emptied})
                                 : m_storage->updateListAnswerByUuid(value.value(), *action.endTime, uuid);
    if (!written) {
        // Not applied: the same answer sent again is taken then.
        qWarning().noquote() << "DataChannelMessageParser: the answer" << QString::fromUtf8(uuid) << "was not stored";
        m_hooks.notStored();
        return;
    }
    m_appliedAnswerStamps[*action.uuid] = AppliedStamp{*action.endTime, stamp};
    const boost::optional<AnsweredComponentData> stored = m_storage->getAnsweredComponentByUuid(QString::fromUtf8(uuid));
    if (!stored)
        return;
    m_appliedAnswers[*action.uuid] = Applied{stored->endTime, stored->listAnswer};
    if (!cleared)
        m_values->notifyAnswer(*stored, *action.answer);
    if (!m_hooks.showStored({ExecutionStateAnswers::answerKey(*stored)}, {*own}))
        m_hooks.countChains();
}

bool ReceivedAnswers::isPeersOwnAgain(const std::string &uuid, const AnsweredComponentData &own,
                                      qint64 receivedEndTime) const
{
    const auto applied = m_appliedAnswers.find(uuid);
    return applied != m_appliedAnswers.end() && receivedEndTime == own.endTime
        && applied->second.endTime == own.endTime && AnswerPrecedence::sameChoice(applied->second.value, own.listAnswer);
}

bool ReceivedAnswers::isNewestAnswer(const std::string &uuid, qint64 endTime, qint64 stamp) const
{
    const auto applied = m_appliedAnswerStamps.find(uuid);
    if (applied == m_appliedAnswerStamps.end())
        return true;
    // The end times tell which edit is newer; the sender's clock may have been set back or ahead between two
    // edits, so its stamp only orders the sends of one end time (a late resend of an earlier one loses).
    if (endTime != applied->second.endTime)
        return endTime > applied->second.endTime;
    // An unstamped answer cannot be ordered: it is applied as it comes.
    return stamp <= 0 || applied->second.stamp <= 0 || stamp > applied->second.stamp;
}
