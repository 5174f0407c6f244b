/*
 * Keeps a snapshot of the mounted volumes and presents it as a flat list model. refresh builds the
 * snapshot, and the constructor calls it so that a view finds rows from the start. data then
 * answers from the stored entries by role, and roleNames gives the names under which delegates
 * reach those roles.
 */
#include "StorageInfoModel.h"

#include <QSet>

StorageInfoModel::StorageInfoModel(QObject *parent)
    : QAbstractListModel(parent)
{
    refresh();
}

int StorageInfoModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : m_volumes.size();
}

QVariant StorageInfoModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // An invalid index has row -1 and ends here too.
    if (row < 0 || row >= m_volumes.size())
        return {};
    const QStorageInfo &volume = m_volumes.at(row);
    switch (role) {
    case BlockSizeRole: return volume.blockSize();
    case BytesAvailableRole: return volume.bytesAvailable();
    case BytesFreeRole: return volume.bytesFree();
    case BytesTotalRole: return volume.bytesTotal();
    case DeviceRole: return volume.device();
    case DisplayNameRole: return volume.displayName();
    case FileSystemTypeRole: return volume.fileSystemType();
    case IsReadOnlyRole: return volume.isReadOnly();
    case IsReadyRole: return volume.isReady();
    case IsRootRole: return volume.isRoot();
    case NameRole: return volume.name();
    case RootPathRole: return volume.rootPath();
    default: return {};
    }
}

QHash<int, QByteArray> StorageInfoModel::roleNames() const
{
    return {
        {BlockSizeRole, "blockSize"},
        {BytesAvailableRole, "bytesAvailable"},
        {BytesFreeRole, "bytesFree"},
        {BytesTotalRole, "bytesTotal"},
        {DeviceRole, "device"},
        {DisplayNameRole, "displayName"},
        {FileSystemTypeRole, "fileSystemType"},
        {IsReadOnlyRole, "isReadOnly"},
        {IsReadyRole, "isReady"},
        {IsRootRole, "isRoot"},
        {NameRole, "name"},
        {RootPathRole, "rootPath"},
    };
}

void StorageInfoModel::refresh()
{
    // The reset encloses the whole rebuild, so attached views drop their old indexes and read the
    // rows anew.
    beginResetModel();
    m_volumes.clear();
    QSet<QByteArray> devices;
    const auto mounted = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : mounted) {
        // The first mount of a device wins: if one device is mounted at two paths, the second is
        // skipped and the row shows the first path.
        if (!volume.isValid() || volume.device() == QByteArrayLiteral("tmpfs") || devices.contains(volume.device()))
            continue;
        devices.insert(volume.device());
        m_volumes.append(volume);
    }
    endResetModel();
}
