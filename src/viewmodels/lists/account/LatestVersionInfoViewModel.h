#pragma once

#include <QString>

class Downloader;
class InfoConnectionsModel;
class VersionInteractor;

/** What a version check would need, held for the sign-in page; it has no operation yet. */
class LatestVersionInfoViewModel
{
public:
    LatestVersionInfoViewModel(VersionInteractor *versionInteractor, Downloader *downloader,
                               InfoConnectionsModel *infoConnectionsModel)
        : m_versionInteractor(versionInteractor)
        , m_downloader(downloader)
        , m_infoConnectionsModel(infoConnectionsModel)
    {
    }

private:
    VersionInteractor *m_versionInteractor;
    Downloader *m_downloader;
    InfoConnectionsModel *m_infoConnectionsModel;
    QString m_latestVersion;
    QString m_downloadUrl;
};
