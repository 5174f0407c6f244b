#pragma once

#include "app/Models.h"
#include "model/content/ComponentParamsData.h"
#include "model/kinds/ValidationType.h"
#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

/** What the execution screen of the composition root is asked, and what its answers bodies hold, as a page sees them. */
namespace ExecutionScreenSteps {

/** The answer of the component in an answers body; undefined when the body holds none. */
inline QJsonValue answerIn(const QByteArray &body, int componentId)
{
    const QJsonArray chains = QJsonDocument::fromJson(body).object().value(QStringLiteral("question_chains")).toArray();
    for (const QJsonValue &chain : chains) {
        for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
            for (const QJsonValue &value : question.toObject().value(QStringLiteral("question_components")).toArray()) {
                if (value.toObject().value(QStringLiteral("id")).toInt() == componentId)
                    return value.toObject().value(QStringLiteral("answer"));
            }
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}

/** The field of the list page with the component's id; null when the page does not show it. */
inline BaseComponentViewModel *fieldOf(ComponentsViewModel *page, int componentId)
{
    for (int i = 0; i < page->componentModelsCount(); ++i) {
        BaseComponentViewModel *field = page->getComponentModel(i);
        if (field && field->componentItem().key.componentId == componentId)
            return field;
    }
    return nullptr;
}

/** Opens the execution's first question on the execution screen, as the task page does. */
inline void openFirstQuestion(Models *models, int executionId)
{
    models->taskProgressViewModel()->loadDataAndBuildChains(executionId, QStringLiteral("my"));
    models->taskProgressViewModel()->setActiveQuestion(0, 0);
    models->componentsViewModel()->reloadAll();
}

/** The parameters of a text component whose rule takes digits only. */
inline ComponentParamsData digitsOnly(int executionId, int componentId)
{
    ComponentParamsData digits;
    digits.executionId = executionId;
    digits.componentId = componentId;
    digits.validationType = ValidationType(ValidationType::Regexp);
    digits.validationValue = QStringLiteral("^[0-9]+$");
    digits.errorMessage = QStringLiteral("Только цифры");
    return digits;
}

/** The parameters of a payment number's component whose task gives a КБК. */
inline ComponentParamsData withKbk(int executionId, int componentId)
{
    ComponentParamsData params;
    params.executionId = executionId;
    params.componentId = componentId;
    params.kbk = QStringLiteral("18810");
    return params;
}

} // namespace ExecutionScreenSteps
