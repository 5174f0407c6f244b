// Values read a second time, outside the table and reply readers: JSON kept in stored answers (the
// paper templates and the address of an answer row made into answers, a validation operand that names
// other answers, resolved when the component is shown, and the address that decides whether an address
// component counts as answered), and values of an execution reply read again when the task's files are
// collected (the file references of a read-only answer, a JSON array or its text, and the stored value
// of a chain manager with the answers of its produced chains).

#define TELVARION_FUZZ_NEEDS_ROOT
#include "FuzzTarget.h"

#include "app/CompositionRoot.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "engine/answers/Answer.h"
#include "engine/answers/ComponentItem.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "model/content/ComponentParamsData.h"
#include "model/content/ReserveData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/facade/LocalStorage.h"

namespace {

constexpr int executionId = 7;

AnsweredComponentData row(int id, int kind)
{
    AnsweredComponentData answer;
    answer.id = id;
    answer.chainId = 1;
    answer.questionId = 101;
    answer.executionId = executionId;
    answer.isVisible = true;
    answer.componentType = ComponentType(kind);
    return answer;
}

/** Answers that a validation operand may name: a number (1), a text (2) and a choice (3). */
LocalStorage &storageWithAnswers()
{
    static LocalStorage *storage = nullptr;
    if (storage)
        return *storage;
    storage = fuzzRoot().localStorage();
    AnsweredComponentData number = row(1, ComponentType::InputFloat);
    number.numericAnswer = 12.5;
    AnsweredComponentData text = row(2, ComponentType::InputString);
    text.stringAnswer = QStringLiteral("дом 5");
    AnsweredComponentData choice = row(3, ComponentType::ListSingleChoice);
    choice.listAnswer = {4};
    // The component whose validation operand is the input.
    AnsweredComponentData validated = row(40, ComponentType::InputString);
    validated.stringAnswer = QStringLiteral("abc");
    TELVARION_FUZZ_REQUIRE_WRITTEN(storage->saveAnsweredComponents({number, text, choice, validated}));
    return *storage;
}

ComponentData fileComponent(int id, int kind, int questionId)
{
    ComponentData component;
    component.id = id;
    component.componentType = ComponentType(kind);
    component.chainId = 1;
    component.questionId = questionId;
    component.executionId = 9;
    return component;
}

/** The task's files as the task details collect them, with the input as the answers' values. */
void collectFiles(const QByteArray &input)
{
    const QString text = QString::fromUtf8(input);
    ReserveData content;
    const int kinds[] = {ComponentType::Photo, ComponentType::Audio, ComponentType::Video, ComponentType::Document};
    for (int index = 0; index < 4; ++index) {
        content.components << fileComponent(10 + index, kinds[index], 100);
        // The same component answered inside a produced chain, under the question the value names.
        content.components << fileComponent(20 + index, kinds[index], 200 + index);
    }
    const QJsonDocument document = fuzzJson(input);
    const QJsonValue parsed = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    content.readOnlyAnswers << ReadOnlyAnswerData(QJsonValue(text), QString(), {}, 10, 9, QString(), QString())
                            << ReadOnlyAnswerData(parsed, QString(), {}, 11, 9, QString(), QString());

    SelectedComponentData manager;
    manager.id = 50;
    manager.type = ComponentType(ComponentType::ChainManager);
    manager.value = text;
    manager.executionId = 9;
    content.selectedComponents << manager;
    (void)TaskDetailsInteractor::collectAnswerAttachments(content);
}

} // namespace

TELVARION_FUZZ_TARGET(stored_values)
{
    LocalStorage &storage = storageWithAnswers();
    const QString text = QString::fromUtf8(input);
    for (const int kind : {int(ComponentType::PaperTemplates), int(ComponentType::Address)}) {
        AnsweredComponentData stored = row(40, kind);
        stored.stringAnswer = text;
        const QSharedPointer<Answer> answer = storage.createAnswer(stored, ValidationItem());
        if (answer) {
            (void)answer->isEmpty();
            (void)answer->validate();
            (void)answer->stringAnswer();
        }
        (void)fuzzRoot().taskStateManager()->componentAnswerState(stored);
    }
    // The operand is stored as text and resolved whenever the component is shown.
    ComponentParamsData params;
    params.executionId = executionId;
    params.componentId = 40;
    params.validationType = ValidationType(ValidationType::Lt);
    params.validationComponentValue = QJsonValue(text);
    TELVARION_FUZZ_REQUIRE_WRITTEN(ExecutionDao().saveComponentParams(QList<ComponentParamsData>{params}, true));
    const boost::optional<ComponentItem> shown = storage.getComponentItem(executionId, 1, 0, 40);
    if (shown && shown->answer)
        (void)shown->answer->validate();

    collectFiles(input);
}
