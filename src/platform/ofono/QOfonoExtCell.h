#pragma once

#include <QObject>

/**
 * One mobile cell as the telephony stack reports it. This machine has no modem: the values are
 * whatever the stand-in's user puts in.
 */
class QOfonoExtCell : public QObject
{
    Q_OBJECT

public:
    enum Type { Unknown = 0, GSM = 1, WCDMA = 2, LTE = 3 };
    Q_ENUM(Type)

    /** What the modem leaves out reads as this. */
    static constexpr int InvalidValue = 2147483647;

    struct Values
    {
        Type type = Unknown;
        int mcc = 0;
        int mnc = 0;
        int lac = InvalidValue;
        int cid = InvalidValue;
        int tac = InvalidValue;
        int ci = InvalidValue;
        int signalStrength = InvalidValue;
        int signalLevelDbm = InvalidValue;
    };

    explicit QOfonoExtCell(const Values &values, QObject *parent = nullptr);

    Type type() const { return m_values.type; }
    int mcc() const { return m_values.mcc; }
    int mnc() const { return m_values.mnc; }
    int lac() const { return m_values.lac; }
    int cid() const { return m_values.cid; }
    int tac() const { return m_values.tac; }
    int ci() const { return m_values.ci; }
    int signalStrength() const { return m_values.signalStrength; }
    int signalLevelDbm() const { return m_values.signalLevelDbm; }

    /** The modem changes a cell's signal in place, without a change of the cell list. */
    void setSignal(int signalStrength, int signalLevelDbm);

private:
    Values m_values;
};
