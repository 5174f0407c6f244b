/*
 * Records sound into one file at a time and reports progress through callbacks given by the
 * caller. A start builds a fresh recorder, picks its codec, container and file path, holds the
 * file and begins; from then on the recorder's signals drive the callbacks for start, duration,
 * stop and error. The busy flag is raised just before recording begins and falls when the stop is
 * answered or the recorder fails, and a second start in between is refused. A good recording stays
 * held after the stop until settleFile is called, while a failed one is released and deleted here.
 */
#include "AudioRepository.h"

#include "common/constants/MediaPaths.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/media/QtAudioRecorder.h"

#include <QDebug>
#include <QFile>

namespace {

const QString preferredCodec = QStringLiteral("audio/PCM");
const QString preferredContainer = QStringLiteral("wav");
/** A media type names a container too; its file still needs a plain extension. */
const QString wavMediaType = QStringLiteral("audio/x-wav");

/** The recorder's error as its enumerator is spelled; the program does not link the recorder's meta-object. */
QString recorderErrorName(QMediaRecorder::Error code)
{
    switch (code) {
    case QMediaRecorder::NoError:
        return QStringLiteral("NoError");
    case QMediaRecorder::ResourceError:
        return QStringLiteral("ResourceError");
    case QMediaRecorder::FormatError:
        return QStringLiteral("FormatError");
    case QMediaRecorder::OutOfSpaceError:
        return QStringLiteral("OutOfSpaceError");
    }
    // Reached only by a value outside the enumerators above, which is then logged as its number,
    // so 7 gives "7".
    return QString::number(code);
}

// Empties the stored callback before running it, so it fires at most once. The order matters: a
// callback may start another recording, which stores a new function in the same member, and
// clearing afterwards would wipe that one.
template <typename Callback, typename... Args>
void callOnce(Callback &callback, Args &&...args)
{
    if (!callback)
        return;
    const Callback call = std::move(callback);
    callback = nullptr;
    call(std::forward<Args>(args)...);
}

} // namespace

// An empty recorderFactory stands for QtAudioRecorder::create.
AudioRepository::AudioRepository(FilePathsRepository *paths, RecorderFactory recorderFactory)
    : m_paths(paths)
    , m_recorderFactory(recorderFactory ? std::move(recorderFactory) : &QtAudioRecorder::create)
{
    // The recorder starts the platform's media framework: it is made when a recording starts.
}

AudioRepository::~AudioRepository() = default;

void AudioRepository::createRecorder()
{
    // Nothing of the previous recording (settings, connections) may reach the next one.
    std::unique_ptr<IAudioRecorder> previous = std::move(m_recorder);
    m_recorder = m_recorderFactory();
    previous.reset();
    if (!m_recorder) {
        qWarning() << "There is no audio recorder";
        return;
    }

    const QStringList codecs = m_recorder->supportedAudioCodecs();
    const QStringList containers = m_recorder->supportedContainers();
    const QStringList inputs = m_recorder->audioInputs();
    if (codecs.isEmpty()) {
        qWarning() << "There are no codecs for audio";
        return;
    }
    if (containers.isEmpty()) {
        qWarning() << "There are no containers for audio";
        return;
    }
    if (inputs.isEmpty()) {
        qWarning() << "There are no audio inputs for audio";
        return;
    }

    qDebug() << "Creating QAudioRecorder.";
    qDebug() << "SupportedAudioCodecs:" << codecs;
    qDebug() << "Supported containers:" << containers;
    qDebug() << "Available audio inputs:" << inputs;
    qDebug() << "DefaultAudioInput:" << m_recorder->defaultAudioInput();

    // The preferred codec is a wish: with "audio/PCM" in the list it is taken whatever its place,
    // otherwise the first one listed. first() needs a list that is not empty, which the checks
    // above ensure; the container below is chosen the same way.
    m_recorder->setEncodingSettings(codecs.contains(preferredCodec) ? preferredCodec : codecs.first(),
                                    QMultimedia::HighQuality, QString());
    m_recorder->setContainerFormat(containers.contains(preferredContainer) ? preferredContainer : containers.first());

    qInfo() << "Codec:" << m_recorder->audioCodec() << "is used.";
    qInfo() << "Container format:" << m_recorder->containerFormat() << "is used.";
    qInfo() << "Current audio input:" << m_recorder->audioInputDescription(m_recorder->audioInput());

    connect(m_recorder.get(), &IAudioRecorder::statusChanged, this, &AudioRepository::onStatusChanged);
    connect(m_recorder.get(), &IAudioRecorder::durationChanged, this, &AudioRepository::onDurationChanged);
    connect(m_recorder.get(), &IAudioRecorder::audioInputChanged, this,
            [](const QString &name) { qInfo() << "Audio input changed to" << name; });
    connect(m_recorder.get(), &IAudioRecorder::error, this, &AudioRepository::onRecorderError);
}

QString AudioRepository::startRecording(const ComponentIdItem &key, const std::function<void()> &onStarted,
                                        const std::function<void(qint64)> &onDuration,
                                        const std::function<void(const QString &)> &onError)
{
    // Refused before any member is touched, so the running recording keeps its callbacks and path.
    // The refused caller's onError is called directly and never stored.
    if (m_busy) {
        qWarning() << "A recording of" << m_key << "is under way: no recording starts for" << key;
        if (onError)
            onError(busyText());
        return QString();
    }
    m_onStarted = onStarted;
    m_onDuration = onDuration;
    m_onError = onError;
    // A failure left from the previous recording would make the next stopRecording report it
    // instead of stopping.
    m_failure.clear();
    createRecorder();
    if (!m_recorder) {
        m_onStarted = nullptr;
        m_onDuration = nullptr;
        m_filePath.clear();
        callOnce(m_onError, QStringLiteral("Audio recorder is unavailable"));
        return QString();
    }

    // The container is read back from the recorder, so the extension follows what it reports and
    // not what was asked for. An empty path ends the start with m_busy still false.
    m_filePath = audioFilePath(key, m_recorder->containerFormat());
    if (m_filePath.isEmpty()) {
        m_onStarted = nullptr;
        m_onDuration = nullptr;
        callOnce(m_onError, QStringLiteral("Audio container is unknown"));
        return QString();
    }
    qInfo() << "AudioRepository::startRecording to file" << m_filePath;
    m_key = key;
    // Set before record(), because an error signalled from inside that call clears the flag;
    // setting it afterwards would leave it raised and refuse every later start. The path is
    // returned in that case too, and the failure arrives through onError.
    m_busy = true;
    m_paths->holdFile(m_filePath);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(m_filePath));
    m_recorder->record();
    return m_filePath;
}

// The usual answer comes later: the callbacks are stored, stop() is requested, and onStatusChanged
// hands over the path once the recorder has closed the file. The branches before that answer at
// once, since no further status change would do it.
void AudioRepository::stopRecording(const std::function<void(const QString &)> &onStopped,
                                    const std::function<void(const QString &)> &onStopError)
{
    m_onStopped = onStopped;
    m_onStopError = onStopError;
    if (!m_recorder) {
        qWarning() << "No audio recording to stop";
        return;
    }
    // The recorder ended the recording itself: no stop will come, and its file is gone.
    if (!m_failure.isEmpty()) {
        m_onStopped = nullptr;
        callOnce(m_onStopError, m_failure);
        return;
    }
    if (!m_busy) {
        qWarning() << "No audio recording to stop";
        m_onStopped = nullptr;
        callOnce(m_onStopError, QStringLiteral("No audio recording to stop"));
        return;
    }
    // The recorder closed the file on its own: no status change is coming.
    if (m_recorder->state() == QMediaRecorder::StoppedState
        && (m_recorder->status() == QMediaRecorder::LoadedStatus
            || m_recorder->status() == QMediaRecorder::UnloadedStatus)) {
        // When the recorder closed the file, onStatusChanged found no m_onStopped and left m_busy
        // raised, so both the flag and the path are dealt with here.
        m_busy = false;
        m_onStopError = nullptr;
        callOnce(m_onStopped, m_filePath);
        return;
    }
    if (m_recorder->status() == QMediaRecorder::StartingStatus)
        callOnce(m_onStopError, QStringLiteral("Wrong state QMediaRecorder::StartingStatus on stop"));
    m_recorder->stop();
}

// Ends the hold taken by startRecording. After a good stop nothing else in this class releases it.
void AudioRepository::settleFile(const QString &path)
{
    m_paths->releaseFile(path);
}

void AudioRepository::holdFile(const QString &path)
{
    m_paths->holdFile(path);
}

QString AudioRepository::busyText()
{
    return tr("Идёт другая аудиозапись. Остановите её, прежде чем начать новую.");
}

// Asks the recorder, not m_busy: while a recording is starting, paused or being closed this gives
// false although a new start is still refused.
bool AudioRepository::isRecording() const
{
    return m_recorder && m_recorder->state() == QMediaRecorder::RecordingState;
}

QString AudioRepository::audioFilePath(const ComponentIdItem &key, const QString &container) const
{
    if (!MediaFiles::audioContainers.contains(container)) {
        qWarning() << "Audio container is unknown";
        return QString();
    }
    // "audio/x-wav" becomes "wav"; any other known container serves as the extension unchanged.
    const QString extension = container == wavMediaType ? preferredContainer : container;
    return m_paths->componentAttachmentFilePath(key, true, ComponentType(ComponentType::Audio), extension);
}

void AudioRepository::onStatusChanged(QMediaRecorder::Status status)
{
    // A recorder can also pass through these two statuses before it records. They count as the end
    // only once stopRecording has stored m_onStopped.
    if (status == QMediaRecorder::UnloadedStatus || status == QMediaRecorder::LoadedStatus) {
        if (!m_onStopped)
            return;
        // Lowered before the callback, so that the callback can start the next recording.
        m_busy = false;
        callOnce(m_onStopped, m_filePath);
    }
    else if (status == QMediaRecorder::RecordingStatus)
        callOnce(m_onStarted);
}

void AudioRepository::onRecorderError(QMediaRecorder::Error code)
{
    qWarning() << "Audio recorder error:" << QStringLiteral("QMediaRecorder::") + recorderErrorName(code);
    if (code == QMediaRecorder::NoError)
        return;
    // The file holds less than the length counted so far, or nothing readable: it is never attached.
    m_failure = recorderErrorText(code);
    // m_failure outlives this call, until the next start, so a stopRecording that comes later is
    // answered with the same text.
    m_busy = false;
    m_paths->releaseFile(m_filePath);
    m_onStarted = nullptr;
    m_onDuration = nullptr;
    // The recorder may still report a closing status after the error; with m_onStopped gone it
    // cannot hand out the deleted file's path.
    m_onStopped = nullptr;
    if (!m_filePath.isEmpty() && QFile::exists(m_filePath) && !QFile::remove(m_filePath))
        qWarning() << "The cut recording" << m_filePath << "could not be deleted";
    // One error goes to one callback: the recording's own if it is still unused, else that of a
    // waiting stop. With neither, the text waits in m_failure.
    if (m_onError) {
        m_onStopError = nullptr;
        callOnce(m_onError, m_failure);
    } else {
        callOnce(m_onStopError, m_failure);
    }
}

QString AudioRepository::recorderErrorText(QMediaRecorder::Error code)
{
    switch (code) {
    case QMediaRecorder::OutOfSpaceError:
        return tr("Аудиозапись прервана: на устройстве закончилось место. Запись не сохранена.");
    case QMediaRecorder::ResourceError:
        return tr("Аудиозапись прервана: устройство записи недоступно. Запись не сохранена.");
    case QMediaRecorder::FormatError:
        return tr("Аудиозапись прервана: формат записи не поддерживается. Запись не сохранена.");
    // Leaves the switch for the general text, as does a value outside the enumerators. Without a
    // default label, compilers can warn when an enumerator is not handled.
    case QMediaRecorder::NoError:
        break;
    }
    return tr("Аудиозапись прервана. Запись не сохранена.");
}

void AudioRepository::onDurationChanged(qint64 milliseconds)
{
    switch (m_recorder->status()) {
    case QMediaRecorder::StartingStatus:
        qWarning() << "Duration changed error:"
                   << "Called with wrong status";
        // This uses up m_onError and does not end the recording: further early ticks only log, and
        // a later recorder error goes to the stop callback or waits in m_failure.
        callOnce(m_onError, QStringLiteral("Wrong QMediaRecorder::StartingStatus in durationChanged"));
        break;
    case QMediaRecorder::RecordingStatus: {
        // A copy runs: the page may start another recording from inside, which replaces the stored one.
        const std::function<void(qint64)> onDuration = m_onDuration;
        if (onDuration)
            onDuration(milliseconds);
        break;
    }
    // Ticks in other statuses, such as while paused or finalizing, are not passed on.
    default:
        break;
    }
}
