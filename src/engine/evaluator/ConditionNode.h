#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

/**
 * One node of a condition as the Evaluator reads it: either a JSON value, straight from the condition's
 * text, or a QVariant converted from one. Both answer every question the same way, as the JSON value's
 * QVariant would; the JSON form only saves the conversion of the whole condition.
 */
class ConditionNode
{
public:
    explicit ConditionNode(const QJsonValue &json);
    explicit ConditionNode(const QVariant &variant);

    /** An object (a QVariantMap, or what converts to one). */
    bool isMap() const;
    /** A map with at least one member. */
    bool hasMembers() const;
    bool contains(const QString &key) const;
    /** The member, an undefined node when absent or when this is no map. */
    ConditionNode value(const QString &key) const;
    /** The elements of a list; none for anything else. */
    int size() const;
    ConditionNode at(int index) const;

    QVariant toVariant() const;
    QString toString() const;

private:
    ConditionNode() = default;

    bool m_isJson = false;
    QJsonValue m_json;
    QVariant m_variant;
    /** The variant form's map and list, converted once. */
    QVariantMap m_map;
    QVariantList m_list;
};
