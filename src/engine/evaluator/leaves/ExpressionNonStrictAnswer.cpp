#include "ExpressionNonStrictAnswer.h"

#include <QDebug>

ExpressionNonStrictAnswer::ExpressionNonStrictAnswer(const ConditionNode &node, const ExpressionContext &context)
    : ExpressionAnswer(node, context)
{
}

void ExpressionNonStrictAnswer::parseComponent(const AnsweredComponentData &component) const
{
    switch (component.componentType.value()) {
    case ComponentType::ListSingleChoice:
        requireSingleEntry(component);
        // The entry as chosen, not converted, so that a text id compares as a text.
        m_value = component.listAnswer.isEmpty() ? QVariant() : component.listAnswer.first();
        qInfo() << "Answer value is:" << m_value.toInt();
        return;
    case ComponentType::InputInt:
    case ComponentType::InputFloat:
    case ComponentType::Confirm:
        ExpressionAnswer::parseComponent(component);
        if (!m_value.isNull())
            qInfo() << "Answer value is:" << m_value.toString();
        return;
    case ComponentType::InputString:
    case ComponentType::PaperTemplates:
    case ComponentType::Uin:
    case ComponentType::Address:
        m_value = QVariant(component.stringAnswer);
        qInfo() << "Answer value is:" << m_value.toString();
        return;
    case ComponentType::ListMultipleChoice:
        m_value = QVariantList(component.listAnswer.cbegin(), component.listAnswer.cend());
        qInfo() << "Answer value is:" << m_value.toList();
        return;
    case ComponentType::QrCode:
        m_value = QVariant(component.stringAnswer);
        if (m_value.isNull())
            qInfo() << "Answer value is null";
        else
            qInfo() << "Answer value is:" << m_value.toString();
        return;
    case ComponentType::ExternalList:
    case ComponentType::ExternalCheckBox:
        ExpressionAnswer::parseComponent(component);
        return;
    default:
        return;
    }
}
