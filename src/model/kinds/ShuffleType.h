#pragma once

#include <QString>
#include <QVariant>

/** Order in which a chain shows its questions, from the chain's "sort_type" word. */
class ShuffleType
{
public:
    enum Kind : int {
        Default = 1,   // "default"
        RandSort = 2,  // "randsort"
        ShiftRand = 3, // "shiftrand"
    };

    ShuffleType() = default;
    explicit ShuffleType(int value) : m_value(value) {}

    /** Exact, case-sensitive word; any other text gives 0. */
    static ShuffleType fromString(const QString &word);
    static ShuffleType fromVariant(const QVariant &word);

    int value() const { return m_value; }
    bool isValid() const { return m_value != 0; }
    /** The word; empty for 0 and values outside the table. */
    QString toString() const;
    QVariant toVariant() const;

    bool operator==(const ShuffleType &other) const { return m_value == other.m_value; }
    bool operator!=(const ShuffleType &other) const { return m_value != other.m_value; }

private:
    int m_value = 0;
};
