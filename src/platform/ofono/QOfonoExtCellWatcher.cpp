/*
 * Keeps one cell list for the whole process and a set of the living watchers, which enter and
 * leave it in constructor and destructor.
 */
#include "QOfonoExtCellWatcher.h"

#include <QSet>

namespace {
QList<QSharedPointer<QOfonoExtCell>> &visibleCells()
{
    static QList<QSharedPointer<QOfonoExtCell>> cells;
    return cells;
}

QSet<QOfonoExtCellWatcher *> &liveWatchers()
{
    static QSet<QOfonoExtCellWatcher *> watchers;
    return watchers;
}
} // namespace

QOfonoExtCellWatcher::QOfonoExtCellWatcher(QObject *parent)
    : QObject(parent)
{
    liveWatchers().insert(this);
}

QOfonoExtCellWatcher::~QOfonoExtCellWatcher()
{
    liveWatchers().remove(this);
}

QList<QSharedPointer<QOfonoExtCell>> QOfonoExtCellWatcher::cells() const
{
    return visibleCells();
}

void QOfonoExtCellWatcher::setCells(const QList<QSharedPointer<QOfonoExtCell>> &cells)
{
    // The list is replaced before the signals go out, so a slot calling cells() reads the new one.
    visibleCells() = cells;
    const auto watchers = liveWatchers();
    for (QOfonoExtCellWatcher *watcher : watchers)
        emit watcher->cellsChanged();
}
