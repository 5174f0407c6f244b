#pragma once

#include <QJsonValue>
#include <QString>
#include <QVector>

/**
 * What a value given for a single choice does to its stored answer, decided alike for the inspector's own
 * choice and for one that comes from the conference's other side: a whole number in the range of the ids,
 * among the values the component offers, is chosen; null or an empty list clears; anything else is refused
 * and leaves the stored answer as it is.
 */
class SingleChoiceValue
{
public:
    enum Kind { Chosen, Cleared, Refused };

    /** A value as JSON carries it: the number itself or a list holding only it. */
    static SingleChoiceValue read(const QJsonValue &value, const QVector<qint64> &offered);
    /** A value already read as a number. */
    static SingleChoiceValue of(qint64 value, const QVector<qint64> &offered);

    Kind kind() const { return m_kind; }
    bool isRefused() const { return m_kind == Refused; }
    /** The chosen id; meaningful only when chosen. */
    int value() const { return m_value; }
    /** Why it was refused, for the log; empty otherwise. */
    const QString &reason() const { return m_reason; }

private:
    SingleChoiceValue(Kind kind, int value, const QString &reason)
        : m_kind(kind)
        , m_value(value)
        , m_reason(reason)
    {
    }
    static SingleChoiceValue refused(const QString &reason);

    Kind m_kind = Refused;
    int m_value = 0;
    QString m_reason;
};
