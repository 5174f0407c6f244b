/*
 * Holds what the filters have in common and hands one out of a shared list to QML.
 */
#include "BaseFilterViewModel.h"

#include <QDebug>
#include <QQmlEngine>

BaseFilterViewModel::BaseFilterViewModel(int filterId, const QString &title)
    : m_title(title)
    , m_filterId(filterId)
{
}

BaseFilterViewModel *BaseFilterViewModel::forQml(const QList<QSharedPointer<BaseFilterViewModel>> &filters, int pos)
{
    if (pos < 0 || pos >= filters.size()) {
        qWarning() << "No filter at position" << pos;
        return nullptr;
    }
    BaseFilterViewModel *filter = filters.at(pos).data();
    // QML may otherwise claim a parentless object returned to it and delete it while the shared
    // pointer still holds it.
    QQmlEngine::setObjectOwnership(filter, QQmlEngine::CppOwnership);
    return filter;
}
