#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStorageInfo>

/** The mounted storage volumes, one row per device, with their sizes, names and flags as roles. */
class StorageInfoModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        BlockSizeRole = Qt::UserRole + 1,
        BytesAvailableRole,
        BytesFreeRole,
        BytesTotalRole,
        DeviceRole,
        DisplayNameRole,
        FileSystemTypeRole,
        IsReadOnlyRole,
        IsReadyRole,
        IsRootRole,
        NameRole,
        RootPathRole,
    };

    explicit StorageInfoModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    /** Reads the mounted volumes again; the values of a row are those of the last refresh. */
    void refresh();

private:
    QList<QStorageInfo> m_volumes;
};
