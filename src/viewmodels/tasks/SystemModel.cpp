/*
 * Gives the pages one place to reach files, device state and maintenance tools, mostly by passing
 * calls to the repositories, interactors and settings it was given. Downloads share a pattern: the
 * target path is recorded, the busy indicator goes on, and the reply turns it off before it
 * signals, opens the file or shows an error. Files for viewing go to a program folder under the
 * documents location, files saved from replies to one under the downloads location, and both can
 * be emptied except for files that answers hold. External viewing runs through one current
 * process, whose end is reported by processExited.
 */
#include "SystemModel.h"

#include "common/constants/MediaPaths.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/FileUtils.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/position/GeoManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/VersionInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "network/DownloadFilesRepository.h"
#include "storage/database/DatabaseManager.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QTransform>
#include <QUrl>

#include <iostream>
#include <string>

namespace {
const QString kAppFolder = QStringLiteral("Telvarion");
const QString kProgram = QStringLiteral("xdg-open");
const QString kControlPerson = QStringLiteral("control_person");
// The wait blocks the calling thread, so this is also the longest pause that opening a file can
// add while an earlier process is finishing.
constexpr int kOtherProcessWaitMs = 500;
// Both codes lie outside the 0 to 255 that a program can return on Linux, so listeners of
// processExited can tell them from a real exit code.
constexpr int kCrashedExitCode = -99999;
constexpr int kFailedExitCode = -88888;

/** The folder "Telvarion" in the last of the standard locations of this kind, created when missing. */
QDir appFolder(QStandardPaths::StandardLocation location)
{
    const QStringList locations = QStandardPaths::standardLocations(location);
    QDir dir(locations.isEmpty() ? QString() : locations.last());
    if (!dir.exists(kAppFolder))
        dir.mkpath(kAppFolder);
    dir.cd(kAppFolder);
    return dir;
}

qint64 folderSize(const QString &path)
{
    qint64 size = 0;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        // Linked folders are not entered, which keeps a link to a parent from causing endless
        // recursion. Such a link is no file either, so it adds nothing.
        if (entry.isDir() && !entry.isSymLink())
            size += folderSize(entry.absoluteFilePath());
        else if (entry.isFile())
            size += entry.size();
    }
    return size;
}

QString sizeText(double size)
{
    static const QStringList units{"B", "KB", "MB"};
    if (size < 1024)
        return QString::number(size, 'f', 0) + QStringLiteral(" B");
    int unit = 0;
    // Divides until the value is below 1024 or the last unit is reached: 1536 gives "1.5 KB",
    // while 3 GB stays in megabytes as "3072.0 MB".
    do {
        size /= 1024;
        ++unit;
    } while (size >= 1024 && unit < units.size() - 1);
    return QString::number(size, 'f', 1) + QLatin1Char(' ') + units.at(unit);
}

bool holdsBytes(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // Comparing sizes first avoids reading a file that cannot match. One that cannot be opened
    // counts as different.
    if (file.size() != data.size() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == data;
}

/** "name (n).ext" beside the taken name. */
QString numberedPath(const QDir &folder, const QString &name, int number)
{
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    // Only the last suffix is split off, together with its dot: "report.pdf" with 2 becomes
    // "report (2).pdf", "a.tar.gz" with 1 becomes "a.tar (1).gz", and "notes" with 1 becomes
    // "notes (1)".
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    const QString numbered = QStringLiteral("%1 (%2)").arg(base).arg(number);
    return folder.filePath(suffix.isEmpty() ? numbered : numbered + QLatin1Char('.') + suffix);
}
} // namespace

SystemModel::SystemModel(NetworkStateInteractor *networkStateInteractor, VersionInteractor *versionInteractor,
                         InfoConnectionsModel *infoConnectionsModel, DownloadFilesRepository *downloadFilesRepository,
                         SettingsStore *settingsStore, FilePathsRepository *filePathsRepository,
                         GeoManager *geoManager)
    : m_networkStateInteractor(networkStateInteractor)
    , m_versionInteractor(versionInteractor)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_downloadFilesRepository(downloadFilesRepository)
    , m_settingsStore(settingsStore)
    , m_filePathsRepository(filePathsRepository)
    , m_geoManager(geoManager)
{
    // The position signals are passed straight on, so pages can bind to this model without knowing
    // the manager behind it.
    connect(m_geoManager, &GeoManager::isActualChanged, this, &SystemModel::isGeoActualChanged);
    connect(m_geoManager, &GeoManager::latitudeChanged, this, &SystemModel::latitudeChanged);
    connect(m_geoManager, &GeoManager::longitudeChanged, this, &SystemModel::longitudeChanged);
    // The lambda drops the new value because the signal here carries none; readers fetch it
    // through isNetworkStateOnline.
    connect(m_networkStateInteractor->networkManager(), &CDBNetworkManager::isStateOnlineChanged, this,
            [this](bool) { emit isNetworkStateOnlineChanged(); });
}

// The answers set by setAnswerFiles are asked here, so that object has to outlive this model.
SystemModel::~SystemModel()
{
    // A row of an older version may point into the viewing folder: its file stays until it is sent.
    const boost::optional<QStringList> held = m_answers ? m_answers->heldAttachmentFiles()
                                                        : boost::optional<QStringList>(QStringList());
    // No list means the held files could not be found out, which differs from an empty list.
    // Nothing is deleted then, as a file still to be sent might be among the copies.
    if (!held) {
        qWarning() << "The files of the answers are unknown: the copies kept for viewing stay";
        return;
    }
    // Only the viewing copies go at exit. Files saved into the download folder stay until
    // removeViewingCopies runs.
    removeCopiesIn({QStandardPaths::DocumentsLocation}, *held);
}

bool SystemModel::isGeoActual() const
{
    return m_geoManager->isActual();
}

bool SystemModel::openFileWithExternalApplication(const QString &path)
{
    // A process still running gets a short time to end. If it does not, the new file is refused
    // and the process is left alone.
    if (m_process && m_process->state() != QProcess::NotRunning
        && !m_process->waitForFinished(kOtherProcessWaitMs)) {
        m_infoConnectionsModel->showErrorMessageUi(
            tr("Файл уже открыт.\nОшибка в executeCommand: %1").arg(m_downloadedFilePath));
        return false;
    }
    m_process = new QProcess(this);
    m_process->setReadChannel(QProcess::StandardOutput);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // The handlers are connected before the start, so that even a failure to launch reaches them.
    connect(m_process, &QProcess::readyReadStandardOutput, this, &SystemModel::readProcessChannels,
            Qt::UniqueConnection);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &SystemModel::handleProcessFinish, Qt::UniqueConnection);
    connect(m_process, &QProcess::errorOccurred, this, &SystemModel::handleProcessError, Qt::UniqueConnection);
    // The path goes as one argument with no shell between, so spaces and quotes in file names need
    // no escaping.
    m_process->start(kProgram, {path}, QIODevice::ReadWrite);
    // True means only that a launch was asked for. Whether it worked is known later, through
    // processExited.
    return true;
}

bool SystemModel::isNetworkAvailable() const
{
    return m_networkStateInteractor->isNetworkAvailable();
}

bool SystemModel::isWifiConnected() const
{
    return m_networkStateInteractor->isWifiConnected();
}

QString SystemModel::noNetworkMessage() const
{
    return NetworkStateInteractor::noNetworkMessage();
}

bool SystemModel::isNetworkConnected() const
{
    return m_networkStateInteractor->isNetworkConnected();
}

bool SystemModel::isNetworkStateOnline() const
{
    return m_networkStateInteractor->isNetworkStateOnline();
}

QString SystemModel::attachmentSource(const QString &fileName, QMimeDatabase::MatchMode mode) const
{
    // The suffix comes from the detected MIME type, not from the name, so different spellings of
    // one type lead to the same icon. The first group that lists it wins.
    const QString suffix = attachmentExtension(fileName, mode);
    for (const DocumentSuffixes::Group &rule : DocumentSuffixes::groups) {
        if (rule.suffixes.contains(suffix))
            return rule.icon;
    }
    return DocumentSuffixes::unknownIcon;
}

QString SystemModel::attachmentSource(const QString &fileName) const
{
    return attachmentSource(fileName, QMimeDatabase::MatchContent);
}

QString SystemModel::attachmentExtension(const QString &fileName, QMimeDatabase::MatchMode mode) const
{
    // The text is empty when the detected type has no suffix of its own.
    return QMimeDatabase().mimeTypeForFile(fileName, mode).preferredSuffix();
}

QString SystemModel::attachmentExtension(const QString &fileName) const
{
    // The default mode weighs both the name and the content, unlike the icon lookup, which reads
    // the content alone. The two may therefore disagree on a misnamed file.
    return attachmentExtension(fileName, QMimeDatabase::MatchDefault);
}

bool SystemModel::removeFile(const QString &fileName)
{
    // A page's removal keeps the rule of every other: a file a row names, or one still being written, stays.
    return m_filePathsRepository && m_filePathsRepository->removeUnnamedFile(fileName);
}

void SystemModel::rotate(float angle, const QString &m_file)
{
    QImage image;
    if (!image.load(m_file)) {
        qWarning() << "Can not read the image to rotate:" << m_file;
        return;
    }
    // The angle is in degrees, clockwise for a positive value. At angles other than quarter turns
    // the image grows to hold its corners.
    const QImage rotated = image.transformed(QTransform().rotate(angle));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    // Encoding goes to memory first, so a failure here happens before the file on disk is touched.
    // Quality 100 keeps the loss from repeated turns small.
    if (!buffer.open(QIODevice::WriteOnly) || !rotated.save(&buffer, "JPG", 100)) {
        qWarning() << "Can not encode the rotated image:" << m_file;
        return;
    }
    // Swapped in only once written whole: a full disk leaves the photo as it was.
    const KeptFile::Outcome outcome = KeptFile::writeWhole(m_file, encoded);
    // A write that fails is shown to the user, with lack of space told apart because freeing some
    // makes a retry worthwhile. The read and encoding failures above are only logged.
    if (outcome == KeptFile::Written)
        return;
    qWarning() << "Can not write the rotated image:" << m_file;
    m_infoConnectionsModel->showErrorMessageUi(
        outcome == KeptFile::NoRoom
            ? tr("Фото не повёрнуто: на устройстве нет места. Освободите место и повторите.")
            : tr("Фото не повёрнуто: не удалось записать файл."));
}

void SystemModel::clearWebViewCache()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::CacheLocation);
    if (locations.isEmpty())
        return;
    // Only this subfolder of the cache location is removed; whatever else is cached there stays.
    QDir cache(locations.first() + QStringLiteral("/.mozilla"));
    if (cache.exists())
        cache.removeRecursively();
}

QString SystemModel::getBackend() const
{
    return (m_settingsStore->isHttps() ? QStringLiteral("https://") : QStringLiteral("http://"))
           + m_settingsStore->serverUrl() + QStringLiteral("/api");
}

void SystemModel::setBackend(const QString &url)
{
    QString host = QUrl(url, QUrl::TolerantMode).host(QUrl::FullyDecoded);
    // An address typed without a scheme parses as a path.
    if (host.isEmpty())
        host = QUrl::fromUserInput(url).host(QUrl::FullyDecoded);
    // When neither reading of the text gives a host, the backend in use stays as it was.
    if (host.isEmpty()) {
        qWarning() << "No host in the backend address" << url;
        return;
    }
    m_networkStateInteractor->setBackend(host);
}

void SystemModel::removeMedia()
{
    const FilePathsRepository::MediaRemoval removal = removeMediaUntold();
    const QString kept = mediaKeptText(removal);
    // An empty text means no file had to stay, and nothing is shown. A removal that could not be
    // judged is an error, while files kept for unsent answers are only a warning.
    if (!kept.isEmpty() && m_infoConnectionsModel) {
        if (removal.unreadable)
            m_infoConnectionsModel->showErrorMessageUi(kept);
        else
            m_infoConnectionsModel->showWarningMessageUi(kept);
    }
}

FilePathsRepository::MediaRemoval SystemModel::removeMediaUntold()
{
    const FilePathsRepository::MediaRemoval removal = m_filePathsRepository->removeAllMedia();
    // Sent whatever the outcome, even if files were kept, so listeners should read the state again
    // and not assume that it is empty.
    emit dataRemoved();
    return removal;
}

QString SystemModel::mediaKeptText(const FilePathsRepository::MediaRemoval &removal)
{
    // Tested before the count, since here nothing was removed and a number of kept files would
    // mislead.
    if (removal.unreadable)
        return tr("Медиафайлы не удалены: не удалось проверить, какие из них ещё не отправлены на сервер. Ничего "
                  "не удалено.");
    if (removal.kept == 0)
        return QString();
    return tr("Медиафайлы удалены, кроме файлов неотправленных ответов (%1): без них задания не отправить. "
              "Отправьте задания, и эти файлы тоже можно будет удалить.")
        .arg(removal.kept);
}

QString SystemModel::dbSize() const
{
    // A missing database file has size 0 and shows as "0 B".
    return sizeText(double(QFileInfo(DatabaseManager::databasePath()).size()));
}

QString SystemModel::mediaSize() const
{
    return sizeText(double(folderSize(writableDataDir(QStringLiteral("media/")).absolutePath())));
}

void SystemModel::removeDb()
{
    // Listeners are told only after a removal that worked. No new database is opened here; that is
    // what createDb is for.
    if (!DatabaseManager::removeDatabase()) {
        if (m_infoConnectionsModel)
            m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось удалить базу данных"));
        return;
    }
    emit dataRemoved();
}

void SystemModel::createDb()
{
    DatabaseManager::openDatabase();
}

void SystemModel::catchUpStorage()
{
    // The catch-up has to stand first in this condition: it runs on every call, and the flag
    // silences only the message. With the order swapped, the first failure would end all further
    // attempts.
    if (DatabaseManager::catchUpSchema() || m_toldStorageBehind)
        return;
    // Set before the message is shown, and even when there is no model to show it.
    m_toldStorageBehind = true;
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showErrorMessageUi(
            storageBehindText(DatabaseManager::isSchemaBehindForLackOfSpace()));
}

QString SystemModel::storageBehindText(bool lackOfSpace)
{
    return lackOfSpace ? tr("Не удалось обновить хранилище данных: на устройстве не хватает места. Освободите место, "
                            "и обновление повторится перед следующей отправкой.")
                       : tr("Не удалось обновить хранилище данных на устройстве. Обновление повторится перед "
                            "следующей отправкой.");
}

QString SystemModel::queryFromStdCin()
{
    std::cout << "\n\n\n\n"
              << std::string(56, '*') << '\n'
              << "Input your query. \t';' - is end symbol.\n\t'exit;' - to exit\nUsing SELECT * is not "
                 "recommended because\nthe order of the fields in the query is undefined.\n"
              << std::string(56, '.') << '\n'
              << "Input query: " << std::flush;
    // Clears an end-of-input or error state left by an earlier read, which would otherwise make
    // getline fail at once.
    std::cin.clear();
    std::string text;
    // Blocks until a ";" arrives, so a statement may span several lines. The ";" is dropped, and
    // one inside a quoted text ends the statement as well.
    std::getline(std::cin, text, ';');
    // The line break typed after the previous ";" is still in the stream and arrives at the front
    // of this text; trimming removes it.
    QString query = QString::fromStdString(text).trimmed();
    if (query == QLatin1String("exit") || query == QLatin1String("quit"))
        query.clear();
    std::cout << "\nTry query: '" << query.toStdString() << "'\n" << std::flush;
    return query;
}

void SystemModel::executeSqliteQuery(const QString &query)
{
    // Only success or failure is logged; rows that a SELECT finds are not printed here.
    const bool ok = DatabaseManager::executeQuery(query);
    qInfo() << "Query result -" << ok;
}

QString SystemModel::getVersion() const
{
    return m_versionInteractor->versionText();
}

int SystemModel::getPipelineIID() const
{
    return m_versionInteractor->pipelineId();
}

bool SystemModel::isOnlyWifiDownload() const
{
    return m_settingsStore->isOnlyWifiDownload();
}

void SystemModel::setIsOnlyWifiDownload(bool isOnlyWiFiDownload)
{
    keptForRetry(m_settingsStore->setOnlyWifiDownload(isOnlyWiFiDownload), "setOnlyWifiDownload");
    // Sent without looking at the outcome of the store above, and also when the value is the same
    // as before.
    emit isOnlyWifiDownloadChanged(isOnlyWiFiDownload);
}

bool SystemModel::isControlPersonAccount() const
{
    const auto agent = m_settingsStore->agent();
    // With no agent in the settings the answer is false.
    return agent && agent->accountType == kControlPerson;
}

void SystemModel::removeViewingCopies(const QStringList &held)
{
    // Unlike the cleanup at exit, this one also empties the download folder.
    removeCopiesIn({QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation}, held);
}

void SystemModel::removeCopiesIn(const QList<QStandardPaths::StandardLocation> &locations, const QStringList &held)
{
    QSet<QString> kept;
    for (const QString &file : held) {
        const QUrl url(file);
        // Held files may be given as file URLs or as plain paths. Both are brought to absolute
        // paths, since the check below compares text and would miss another spelling of the same
        // file.
        const QString path = url.isLocalFile() ? url.toLocalFile() : file;
        if (!path.isEmpty())
            kept.insert(QFileInfo(path).absoluteFilePath());
    }
    for (const QStandardPaths::StandardLocation location : locations) {
        const QStringList places = QStandardPaths::standardLocations(location);
        if (places.isEmpty())
            continue;
        // The path is built by hand because appFolder would create the folder just to find it
        // empty.
        const QDir folder(QDir(places.last()).filePath(kAppFolder));
        if (!folder.exists())
            continue;
        // The folder itself stays; only what is in it goes.
        QDirIterator entries(folder.absolutePath(), QDir::Files | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
        // The iterator lists files at any depth but no folders, so emptied subfolders remain.
        while (entries.hasNext()) {
            const QString path = QFileInfo(entries.next()).absoluteFilePath();
            if (kept.contains(path))
                continue;
            // One file that cannot be removed is logged, and the rest are still tried.
            if (!QFile::remove(path))
                qWarning() << "The copy kept for viewing could not be removed:" << path;
        }
    }
}

QString SystemModel::viewingFolder()
{
    return appFolder(QStandardPaths::DocumentsLocation).absolutePath();
}

QString SystemModel::prepareDownload(const QString &url, bool isSubtitles)
{
    const QString name = fileNameFromUrl(QUrl(url), isSubtitles);
    const QString path = appFolder(QStandardPaths::DocumentsLocation).filePath(name);
    // Recorded before the download starts, so that downloadedFilePath and the process error
    // messages name this file from now on, whether or not it arrives.
    m_downloadedFilePath = path;
    // Whoever calls this must start a download next, because only its reply hides the indicator
    // again.
    m_infoConnectionsModel->showBusyIndicatorUi();
    return path;
}

void SystemModel::downloadFile(const QString &url, const std::function<void()> &onDone,
                               const std::function<void(const QString &message)> &onError, bool isSubtitles)
{
    const QString path = prepareDownload(url, isSubtitles);
    fetch(url, path, onDone, onError);
}

void SystemModel::downloadFileTo(const QString &url, const QString &path, const std::function<void()> &onDone,
                                 const std::function<void(const QString &message)> &onError)
{
    m_downloadedFilePath = path;
    m_infoConnectionsModel->showBusyIndicatorUi();
    fetch(url, path, onDone, onError);
}

void SystemModel::fetch(const QString &url, const QString &path, const std::function<void()> &onDone,
                        const std::function<void(const QString &message)> &onError)
{
    // Nothing is made at the path before the file has arrived whole: the downloader writes beside it and
    // puts it in place only then, so a download cut by a kill leaves no file to be taken for this one.
    const QFileInfo target(path);
    // The reply may come after this model is destroyed. In that case neither the signals nor the
    // caller's callbacks run.
    QPointer<SystemModel> guard(this);
    m_downloadFilesRepository->downloadFile(
        url, target.absolutePath(), target.fileName(),
        [guard, path, onDone] {
            if (!guard)
                return;
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            // Pages are asked to open the file before onDone runs, so the callback should not
            // count on being first. An empty callback is allowed.
            emit guard->openFile(path);
            if (onDone)
                onDone();
            qInfo() << "File is downloaded successfully.";
        },
        [](qint64, qint64) {},
        [guard, onError](const QString &message) {
            if (!guard)
                return;
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            guard->m_infoConnectionsModel->showErrorMessageUi(message);
            if (onError)
                onError(message);
        });
}

void SystemModel::downloadAndOpenFile(const QString &url)
{
    // The argument is evaluated first, so the path is recorded and the indicator is on before the
    // download begins.
    openWhenDownloaded(url, prepareDownload(url, false));
}

void SystemModel::downloadAndOpenFileTo(const QString &url, const QString &path)
{
    m_downloadedFilePath = path;
    m_infoConnectionsModel->showBusyIndicatorUi();
    openWhenDownloaded(url, path);
}

void SystemModel::openWhenDownloaded(const QString &url, const QString &path)
{
    const QFileInfo target(path);
    QPointer<SystemModel> guard(this);
    m_downloadFilesRepository->downloadFile(
        url, target.absolutePath(), target.fileName(),
        [guard, path] {
            if (!guard)
                return;
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            qInfo() << "File is downloaded successfully.";
            // The file goes to the system's viewer and no openFile signal is sent, which is how
            // this differs from fetch. If an earlier viewer process is still running, the refusal
            // is shown from inside the call.
            guard->openFileWithExternalApplication(path);
        },
        [](qint64, qint64) {},
        [guard](const QString &message) {
            if (!guard)
                return;
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            guard->m_infoConnectionsModel->showErrorMessageUi(message);
        });
}

bool SystemModel::parseSubtitles(const QString &path, QList<SubtitleItem> &subtitles)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream stream(&file);
    // Set explicitly, as the stream would otherwise decode with the codec of the system's locale.
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        QStringList lines;
        // Collects one block up to the next blank line or the end of the file: a number, a time
        // line, then the text lines.
        while (!stream.atEnd()) {
            const QString line = stream.readLine();
            if (line.isEmpty())
                break;
            lines.append(line);
        }
        // Blank runs and a trailing block carry no number or time line.
        if (lines.size() < 2)
            continue;
        // A first line that is no number gives 0, and the block is kept.
        const int number = lines.takeFirst().toInt(nullptr, 10);
        // From "00:00:01,500 --> 00:00:04,000" the first and last words are taken and cut at the
        // comma, giving "00:00:01" and "00:00:04". The milliseconds are lost.
        const QStringList times = lines.takeFirst().split(QLatin1Char(' '));
        const QString start = times.first().section(QLatin1Char(','), 0, 0);
        const QString end = times.last().section(QLatin1Char(','), 0, 0);
        // Items are added after whatever the caller's list already holds. A block without text
        // lines gives an item with empty text.
        subtitles.append(SubtitleItem(number, start, end, lines.join(QLatin1Char('\n'))));
    }
    file.close();
    return true;
}

void SystemModel::saveReceivedFile(const QString &fileName, const QByteArray &data)
{
    KeptFile::Outcome outcome = KeptFile::Written;
    const QString path = saveBytesToFile(fileName, data, &outcome);
    // An empty path is the sign of failure; outcome only explains it, so that a full disk gets its
    // own advice.
    if (path.isEmpty()) {
        m_infoConnectionsModel->showErrorMessageUi(
            outcome == KeptFile::NoRoom
                ? tr("Не удалось сохранить файл %1: на устройстве нет места. Освободите место и повторите.")
                      .arg(fileName)
                : tr("Не удалось сохранить файл %1").arg(fileName));
        return;
    }
    emit openFile(path);
}

QString SystemModel::saveBytesToFile(const QString &fileName, const QByteArray &data, KeptFile::Outcome *outcome)
{
    // The server's name may carry folders: only its last part names the file.
    QString name = plainFileName(fileName.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1));
    // Only the bytes before the first zero byte are searched, or all of them when there is none.
    // This keeps the search to the start of most binary files.
    const int end = data.indexOf('\0');
    // WebP images are stored in a RIFF container, so such data sent as "photo.jpg" is saved as
    // "photo.webp". Names without ".jpg" stay as they are.
    if (QString::fromLatin1(end < 0 ? data : data.left(end)).contains(QLatin1String("RIFF")))
        name.replace(QStringLiteral(".jpg"), QStringLiteral(".webp"));

    const QDir folder = appFolder(QStandardPaths::DownloadLocation);
    QString path = folder.filePath(name);
    // Walks name, "name (1)", "name (2)" and so on to the first free path. If one of those on the
    // way already holds the same bytes, it is returned and nothing is written, so saving a file
    // twice makes no second copy. In that case outcome is not set, and the caller has to start it
    // at Written.
    for (int number = 1; QFileInfo::exists(path); ++number) {
        if (holdsBytes(path, data))
            return path;
        // Built from the original name each time, so the numbers do not pile up as "name (1) (2)".
        path = numberedPath(folder, name, number);
    }

    QString error;
    const KeptFile::Outcome written = KeptFile::writeWhole(path, data, &error);
    // Set on success too, whenever a write was tried.
    if (outcome)
        *outcome = written;
    if (written != KeptFile::Written) {
        qWarning() << "Can not write the file:" << path << error;
        return QString();
    }
    return path;
}

void SystemModel::openGallery(bool multiple, const GalleryCallback &onPicked)
{
    // Neither argument is used; the call only logs, so a caller must not wait for a reply.
    Q_UNUSED(multiple)
    Q_UNUSED(onPicked)
    qCritical() << "Function is not implemented on this platform";
}

void SystemModel::readProcessChannels()
{
    // Drained, not kept: the viewer's output means nothing here.
    auto *process = qobject_cast<QProcess *>(sender());
    // Error output arrives here as well, because the channels are merged. An unfinished line stays
    // buffered until its line break comes.
    while (process && process->canReadLine())
        process->readLine();
}

void SystemModel::handleProcessFinish(int exitCode, QProcess::ExitStatus status)
{
    if (status == QProcess::CrashExit) {
        m_infoConnectionsModel->showErrorMessageUi(tr("handleProcessFinish crashed %1").arg(m_downloadedFilePath));
        // The exit code means nothing after a crash, so a fixed one takes its place.
        exitCode = kCrashedExitCode;
    }
    emit processExited(exitCode);
}

void SystemModel::handleProcessError(QProcess::ProcessError error)
{
    // A program that cannot be started never reports finishing, so for that case this is the only
    // place that tells the user and the listeners.
    m_infoConnectionsModel->showErrorMessageUi(
        tr("handleProcessError crashed %1 %2").arg(m_downloadedFilePath).arg(int(error), 0, 10));
    emit processExited(kFailedExitCode);
}
