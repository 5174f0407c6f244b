#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

/**
 * One filter of a filter page: its title, the id its owning proxy dispatches on, and whether it
 * currently restricts the list.
 */
class BaseFilterViewModel : public QObject
{
    Q_OBJECT

public:
    BaseFilterViewModel(int filterId, const QString &title);

    Q_INVOKABLE QString title() const { return m_title; }

    int filterId() const { return m_filterId; }

    /** The filter at `pos` handed to QML, which must not take it over; null, with a warning, outside the list. */
    static BaseFilterViewModel *forQml(const QList<QSharedPointer<BaseFilterViewModel>> &filters, int pos);
    bool isSet() const { return m_isSet; }

    /**
     * The filter at `pos` of a proxy's list, for QML, which must never delete it; null, with a
     * warning, for a position outside the list.
     */
    static BaseFilterViewModel *handOut(const QList<QSharedPointer<BaseFilterViewModel>> &filters, int pos);

public slots:
    virtual void updateIsSet() = 0;

protected:
    void setIsSet(bool isSet) { m_isSet = isSet; }

private:
    bool m_isSet = false;
    QString m_title;
    int m_filterId;
};
