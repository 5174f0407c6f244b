/*
 * Gives the evaluator one read-only view of a condition node, whichever of two forms it came in.
 * Every accessor branches on m_isJson, which the constructor settles for good. Child nodes keep
 * their parent's form, so a JSON condition is converted to QVariant only where a value or text is
 * asked for.
 */
#include "ConditionNode.h"

#include <QJsonArray>
#include <QJsonObject>

ConditionNode::ConditionNode(const QJsonValue &json)
    : m_isJson(true)
    , m_json(json)
{
}

ConditionNode::ConditionNode(const QVariant &variant)
    : m_variant(variant)
{
    // Only one of the two containers is filled, so size() is 0 for a map and contains() is false
    // for a list.
    if (variant.canConvert(QMetaType::QVariantMap))
        m_map = variant.toMap();
    else
        m_list = variant.toList();
}

bool ConditionNode::isMap() const
{
    return m_isJson ? m_json.isObject() : m_variant.canConvert(QMetaType::QVariantMap);
}

bool ConditionNode::hasMembers() const
{
    return m_isJson ? m_json.isObject() && !m_json.toObject().isEmpty() : !m_map.isEmpty();
}

bool ConditionNode::contains(const QString &key) const
{
    return m_isJson ? m_json.isObject() && m_json.toObject().contains(key) : m_map.contains(key);
}

// Absence is no error here; callers that require a member test contains() or hasMembers() first.
ConditionNode ConditionNode::value(const QString &key) const
{
    if (m_isJson)
        return ConditionNode(m_json.isObject() ? m_json.toObject().value(key) : QJsonValue(QJsonValue::Undefined));
    return ConditionNode(m_map.value(key));
}

int ConditionNode::size() const
{
    if (!m_isJson)
        return m_list.size();
    if (m_json.isArray())
        return m_json.toArray().size();
    // What QVariant::toList makes of a JSON scalar or object: no elements.
    return m_json.toVariant().toList().size();
}

// The index must lie between 0 and size() - 1, as QList::at demands.
ConditionNode ConditionNode::at(int index) const
{
    if (!m_isJson)
        return ConditionNode(m_list.at(index));
    if (m_json.isArray())
        return ConditionNode(m_json.toArray().at(index));
    return ConditionNode(m_json.toVariant().toList().at(index));
}

QVariant ConditionNode::toVariant() const
{
    return m_isJson ? m_json.toVariant() : m_variant;
}

QString ConditionNode::toString() const
{
    // A shortcut for text; other values take QVariant's wording, so the number 5 reads "5".
    if (m_isJson && m_json.isString())
        return m_json.toString();
    return toVariant().toString();
}
