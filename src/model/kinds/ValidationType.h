#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

/** Operator of a component's validation rule, behind the server's words ("between", "regexp", ...). */
class ValidationType
{
public:
    enum Kind : int {
        Inclusion = 1,
        Exclusion = 2,
        Between = 3,
        Regexp = 4,
        Eq = 5,
        Ne = 6,
        Gt = 7,
        Gteq = 8,
        Lt = 9,
        Lteq = 10,
        NoneRule = 11, // the word "NONE"
    };

    ValidationType() = default;
    explicit ValidationType(int value) : m_value(value) {}

    /** Exact, case-sensitive word; any other text gives 0. */
    static ValidationType fromString(const QString &word);
    /** A non-string JSON value gives 0. */
    static ValidationType fromJson(const QJsonValue &word);
    static ValidationType fromVariant(const QVariant &word);

    int value() const { return m_value; }
    bool isValid() const { return m_value != 0; }
    /** The word; empty for 0 and values outside the table. */
    QString toString() const;
    QVariant toVariant() const;

    bool operator==(const ValidationType &other) const { return m_value == other.m_value; }
    bool operator!=(const ValidationType &other) const { return m_value != other.m_value; }

private:
    int m_value = 0;
};
