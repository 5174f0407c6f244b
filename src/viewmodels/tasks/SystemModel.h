#pragma once

#include "common/utils/KeptFile.h"
#include "model/tasks/documents/SubtitleItem.h"
#include "storage/media/FilePathsRepository.h"

#include <QByteArray>
#include <QList>
#include <QMimeDatabase>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>

class DownloadFilesRepository;
class GeoManager;
class InfoConnectionsModel;
class NetworkStateInteractor;
class SettingsStore;
class TaskProgressInteractor;
class VersionInteractor;

/**
 * Files, device and network state for the pages and the view models: downloads for viewing, saved
 * received files, opening files with the system's viewer, attachment icons, subtitles, and the
 * maintenance tools (database and media, web cache, backend address, SQL console, photo rotation).
 */
class SystemModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isGeoActual READ isGeoActual NOTIFY isGeoActualChanged)
    Q_PROPERTY(bool isOnlyWifiDownload READ isOnlyWifiDownload WRITE setIsOnlyWifiDownload
                   NOTIFY isOnlyWifiDownloadChanged)
    Q_PROPERTY(bool isNetworkStateOnline READ isNetworkStateOnline NOTIFY isNetworkStateOnlineChanged)

public:
    using GalleryCallback = std::function<void(const QStringList &paths)>;

    SystemModel(NetworkStateInteractor *networkStateInteractor, VersionInteractor *versionInteractor,
                InfoConnectionsModel *infoConnectionsModel, DownloadFilesRepository *downloadFilesRepository,
                SettingsStore *settingsStore, FilePathsRepository *filePathsRepository, GeoManager *geoManager);
    /** Removes what was downloaded for viewing during the run, except a file an answer holds. */
    ~SystemModel() override;

    /** Where the files the answers hold are known; without it no file counts as held. */
    void setAnswerFiles(const TaskProgressInteractor *answers) { m_answers = answers; }

    bool isGeoActual() const;

    Q_INVOKABLE bool openFileWithExternalApplication(const QString &path);
    Q_INVOKABLE bool isNetworkAvailable() const;
    Q_INVOKABLE bool isWifiConnected() const;
    Q_INVOKABLE QString noNetworkMessage() const;
    Q_INVOKABLE bool isNetworkConnected() const;
    Q_INVOKABLE bool isNetworkStateOnline() const;
    Q_INVOKABLE QString attachmentSource(const QString &fileName, QMimeDatabase::MatchMode mode) const;
    /** Decides by the file's content, so that a misleading extension does not count. */
    Q_INVOKABLE QString attachmentSource(const QString &fileName) const;
    Q_INVOKABLE QString attachmentExtension(const QString &fileName, QMimeDatabase::MatchMode mode) const;
    Q_INVOKABLE QString attachmentExtension(const QString &fileName) const;

    /**
     * Removes a file of the media folder that no row names and nothing writes: what a page made and did not attach.
     * False when it stays (a row names it, it lies outside the media folder, or it is not there).
     */
    Q_INVOKABLE bool removeFile(const QString &fileName);
    /**
     * Rotates a JPEG in place; a file that is no image stays untouched, and so does one the disk has no room to
     * write again, which the page is told.
     */
    Q_INVOKABLE void rotate(float angle, const QString &m_file);
    Q_INVOKABLE void clearWebViewCache();
    Q_INVOKABLE QString getBackend() const;
    /** Keeps only the host of the address. */
    Q_INVOKABLE void setBackend(const QString &url);
    /**
     * The maintenance tools' removal: the files of work the server does not hold yet stay, and the inspector is told
     * how many and what frees them.
     */
    Q_INVOKABLE void removeMedia();
    /** The same removal, told to nobody: what the previous account left is no news for the one signing in. */
    [[nodiscard]] FilePathsRepository::MediaRemoval removeMediaUntold();
    /** What the inspector is told of a removal that left files of unsent work, or could not tell which they are. */
    static QString mediaKeptText(const FilePathsRepository::MediaRemoval &removal);
    Q_INVOKABLE QString dbSize() const;
    Q_INVOKABLE QString mediaSize() const;
    Q_INVOKABLE void removeDb();
    Q_INVOKABLE void createDb();
    /**
     * Applies the migrations that a start without space left unapplied; while they still cannot be
     * applied, the inspector is told so once in the run.
     */
    void catchUpStorage();
    /** What the inspector is told of a database left on an older schema. */
    static QString storageBehindText(bool lackOfSpace);
    /** Prompts on standard output and reads one statement up to ";"; empty for "exit", "quit" or nothing. */
    Q_INVOKABLE QString queryFromStdCin();
    Q_INVOKABLE void executeSqliteQuery(const QString &query);
    Q_INVOKABLE QString getVersion() const;
    Q_INVOKABLE int getPipelineIID() const;
    Q_INVOKABLE bool isOnlyWifiDownload() const;
    Q_INVOKABLE void setIsOnlyWifiDownload(bool isOnlyWiFiDownload);
    Q_INVOKABLE bool isControlPersonAccount() const;

    /**
     * Downloads into the viewing folder; `downloadedFilePath` names the target as soon as this returns.
     * The busy indicator shows meanwhile, and a failure is shown before onError runs.
     */
    void downloadFile(const QString &url, const std::function<void()> &onDone,
                      const std::function<void(const QString &message)> &onError, bool isSubtitles);
    /**
     * Downloads to the given path, as downloadFile does otherwise: for a file an answer holds, which lives
     * with the execution's media and never in the viewing folder. The path is taken only once the file has
     * arrived whole and not empty; until then nothing is made there.
     */
    void downloadFileTo(const QString &url, const QString &path, const std::function<void()> &onDone,
                        const std::function<void(const QString &message)> &onError);
    /** Downloads into the viewing folder and opens the file with the system's viewer. */
    void downloadAndOpenFile(const QString &url);
    /** The same, to the given path: a copy of its own for a document whose file name others share. */
    void downloadAndOpenFileTo(const QString &url, const QString &path);
    const QString &downloadedFilePath() const { return m_downloadedFilePath; }
    /**
     * The end of a sign-in: the copies kept for viewing and the files saved from replies go, except a file
     * that one of the held paths names (a file an answer holds stays wherever it is).
     */
    void removeViewingCopies(const QStringList &held);
    /** The folder that files downloaded or copied for viewing go to, created when missing. */
    static QString viewingFolder();
    /** Reads an SRT file; false, with the list unchanged, when it cannot be opened. */
    bool parseSubtitles(const QString &path, QList<SubtitleItem> &subtitles);
    /** Saves the bytes into the download folder and asks the page to open them. */
    void saveReceivedFile(const QString &fileName, const QByteArray &data);
    /**
     * Saves the bytes under the plain form of the name in the download folder; a file of that name with
     * other bytes is kept, and the new one gets the next free "name (n).ext". Gives the path, or an
     * empty text when nothing could be written, with why in outcome.
     */
    QString saveBytesToFile(const QString &fileName, const QByteArray &data, KeptFile::Outcome *outcome = nullptr);
    /** The phone's gallery is not reachable here: the callback never runs. */
    void openGallery(bool multiple, const GalleryCallback &onPicked);

signals:
    void linesChanged();
    void processExited(int exitCode);
    void isGeoActualChanged(bool isGeoActual);
    void isOnlyWifiDownloadChanged(bool isOnlyWifiDownload);
    void isNetworkStateOnlineChanged();
    void latitudeChanged();
    void longitudeChanged();
    void openFile(QString filePathAndName);
    void dataRemoved();

private slots:
    void readProcessChannels();
    void handleProcessFinish(int exitCode, QProcess::ExitStatus status);
    void handleProcessError(QProcess::ProcessError error);

private:
    /** Resolves the viewing target of the URL and shows the busy indicator. */
    QString prepareDownload(const QString &url, bool isSubtitles);
    /** Downloads url to path, then opens it with the system's viewer; the busy indicator is on already. */
    void openWhenDownloaded(const QString &url, const QString &path);
    void fetch(const QString &url, const QString &path, const std::function<void()> &onDone,
               const std::function<void(const QString &message)> &onError);
    /** Empties the program's folder of each location, keeping the held files. */
    static void removeCopiesIn(const QList<QStandardPaths::StandardLocation> &locations, const QStringList &held);

    NetworkStateInteractor *m_networkStateInteractor;
    VersionInteractor *m_versionInteractor;
    InfoConnectionsModel *m_infoConnectionsModel;
    DownloadFilesRepository *m_downloadFilesRepository;
    SettingsStore *m_settingsStore;
    FilePathsRepository *m_filePathsRepository;
    GeoManager *m_geoManager;
    const TaskProgressInteractor *m_answers = nullptr;
    QProcess *m_process = nullptr;
    QString m_downloadedFilePath = QStringLiteral("none");
    bool m_toldStorageBehind = false;
};
