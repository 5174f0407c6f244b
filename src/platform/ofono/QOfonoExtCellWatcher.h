#pragma once

#include "platform/ofono/QOfonoExtCell.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>

/**
 * The cells the phone sees. Every watcher shows the same system-wide list, which is empty on this
 * machine; tests set it with setCells, and every live watcher then reports the change.
 */
class QOfonoExtCellWatcher : public QObject
{
    Q_OBJECT

public:
    explicit QOfonoExtCellWatcher(QObject *parent = nullptr);
    ~QOfonoExtCellWatcher() override;

    QList<QSharedPointer<QOfonoExtCell>> cells() const;

    /** Replaces the visible cells and emits cellsChanged on every watcher. */
    static void setCells(const QList<QSharedPointer<QOfonoExtCell>> &cells);

signals:
    void cellsChanged();
};
