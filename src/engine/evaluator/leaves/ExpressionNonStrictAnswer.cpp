#include "ExpressionNonStrictAnswer.h"

#include <QDebug>

namespace {

/**
 * What the log may say of a typed value: that it is a text and how long, or a number, never the value
 * itself. The log is uploaded from the device; an answer may hold whatever an owner told the inspector.
 */
QString typedValueForLog(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("null");
    if (value.type() == QVariant::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.type() == QVariant::String)
        return QStringLiteral("text(%1)").arg(value.toString().size());
    return QStringLiteral("number");
}

} // namespace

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
            qInfo().noquote() << "Answer value is:" << typedValueForLog(m_value);
        return;
    case ComponentType::InputString:
    case ComponentType::PaperTemplates:
    case ComponentType::Uin:
    case ComponentType::Address:
        m_value = QVariant(component.stringAnswer);
        qInfo().noquote() << "Answer value is:" << typedValueForLog(m_value);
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
            qInfo().noquote() << "Answer value is:" << typedValueForLog(m_value);
        return;
    case ComponentType::ExternalList:
    case ComponentType::ExternalCheckBox:
        ExpressionAnswer::parseComponent(component);
        return;
    default:
        return;
    }
}
