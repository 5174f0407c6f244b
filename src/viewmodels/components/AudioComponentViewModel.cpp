#include "AudioComponentViewModel.h"

#include "common/utils/FormatUtils.h"
#include "common/utils/GuardedCallback.h"
#include "common/utils/ListUtils.h"
#include "engine/answers/attachments/AudioAnswer.h"
#include "interactors/audio/AudioRecordingInteractor.h"
#include "interactors/progress/AnswerFilesRecovery.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/database/UnsentExecutions.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <limits>

AudioComponentViewModel::AudioComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                 const QList<int> &attachmentIds, TaskProgressInteractor *interactor,
                                                 TaskStateManager *taskStateManager,
                                                 AudioRecordingInteractor *audioInteractor,
                                                 ComponentsViewModel *componentsViewModel, SystemModel *systemModel)
    : BaseAttachmentComponentViewModel(item, path, attachmentIds, interactor, taskStateManager, componentsViewModel,
                                       systemModel)
    , m_audioInteractor(audioInteractor)
{
    setObjectName(QStringLiteral("AudioComponentViewModel"));
    AudioComponentViewModel::loadAttachments();
    // A recording of this component started before its question was left goes on: this one takes its file.
    if (m_audioInteractor)
        m_audioInteractor->setAttacher(m_componentItem.key, this,
                                       guarded(this, &AudioComponentViewModel::onRecordingSaved));
    setRecordingAudioTrackStatus(isRecording() ? tr("Запись") : tr("Начать аудиозапись"));
}

BaseComponentViewModel *AudioComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                        const ComponentViewModelServices &services)
{
    return new AudioComponentViewModel(item, path, answerAttachmentIds(item), services.taskProgressInteractor,
                                       services.taskStateManager, services.audioInteractor,
                                       services.componentsViewModel, services.systemModel);
}

bool AudioComponentViewModel::isRecording() const
{
    return m_audioInteractor && m_audioInteractor->isRecordingFor(m_componentItem.key);
}

void AudioComponentViewModel::setRecordingAudioTrackStatus(const QString &status)
{
    m_recordingAudioTrackStatus = status;
    emit recordingAudioTrackStatusChanged();
}

void AudioComponentViewModel::startRecordingAudio()
{
    if (!m_audioInteractor)
        return;
    // The recording under way (this component's or another's) goes on: it is never thrown away.
    if (m_audioInteractor->isBusy()) {
        setShowErrorLiveData(AudioRecordingInteractor::busyText());
        return;
    }
    // Shown first: a start that fails at once reports its error over it.
    setRecordingAudioTrackStatus(tr("Инициализация устройства"));
    // The recorder outlives the page: what it reports after this view model is gone reaches nothing.
    const QPointer<AudioComponentViewModel> self(this);
    m_starting = true;
    m_audioInteractor->startRecording(
        m_componentItem.key,
        [self] {
            if (!self)
                return;
            self->setRecordingAudioTrackStatus(tr("Запись"));
            emit self->isRecordingChanged();
            self->setRecordingState(1);
        },
        [self](qint64 milliseconds) {
            if (self)
                self->setRecordingAudioTrackStatus(formatDuration(milliseconds));
        },
        [self, recordings = QPointer<AudioRecordingInteractor>(m_audioInteractor)](const QString &message) {
            if (!self) {
                // The page that started it is gone: the loss is told where recordings out of sight are.
                if (recordings)
                    recordings->tellLost(message);
                return;
            }
            qWarning().noquote() << "Audio recording error" << message;
            // A start that fails says so by its status; a recording cut short also says what it lost.
            if (!self->m_starting)
                self->setShowErrorLiveData(message);
            self->setRecordingAudioTrackStatus(tr("Ошибка записи"));
            emit self->isRecordingChanged();
            self->setRecordingState(0);
        });
    if (!self)
        return;
    m_starting = false;
    emit isRecordingChanged();
}

void AudioComponentViewModel::stopRecordingAudioAndSave()
{
    if (!m_audioInteractor)
        return;
    // Shown first: a stop that fails at once reports its error over it.
    setRecordingAudioTrackStatus(tr("Остановка устройства"));
    const QPointer<AudioComponentViewModel> self(this);
    // The file goes to the component the recording was started for; this one, when it is another, is done.
    const bool own = isRecording();
    AudioRecordingInteractor *recordings = m_audioInteractor;
    m_audioInteractor->stopRecording(
        [self, own, recordings](const QString &path) {
            // This component's own file, still being measured, ends the stop when it is attached.
            if (!self || (own && recordings->isUnsettled(path)))
                return;
            self->setRecordingAudioTrackStatus(tr("Начать аудиозапись"));
            emit self->isRecordingChanged();
            self->setRecordingState(0);
        },
        [self](const QString &message) {
            if (!self)
                return;
            qWarning().noquote() << "Audio recording stop error" << message;
            self->setRecordingAudioTrackStatus(tr("Ошибка остановки записи"));
            emit self->isRecordingChanged();
            self->setRecordingState(0);
        });
}

void AudioComponentViewModel::onRecordingSaved(const QString &path)
{
    const QPointer<AudioComponentViewModel> self(this);
    AudioRecordingInteractor *recordings = m_audioInteractor;
    const ComponentIdItem key = m_componentItem.key;
    if (!isUsableFile(path, tr("Аудиозапись не прикреплена: файл записи пуст или не читается."))) {
        recordings->settle(path);
        setRecordingAudioTrackStatus(tr("Начать аудиозапись"));
        emit isRecordingChanged();
        setRecordingState(0);
        return;
    }
    m_audioFilesDuration.computeAudioListDurationsMs(
        {path},
        [self, path, recordings, key](const AudioFilesDuration::Durations &durations) {
            // Left while it was measured, or measured after its sign-in ended: the recording still belongs to its
            // component, and its owner's data decides.
            if (!self || !recordings->isOwnersDataInPlace(path)) {
                recordings->attachWithoutView(key, path);
                return;
            }
            self->m_audioDurations.insert(path, durations.value(path, 0));
            if (self->checkDurations())
                self->addAudioAttachment(path);
            else
                self->m_audioDurations.remove(path);
            recordings->settle(path);
            if (!self)
                return;
            self->setRecordingAudioTrackStatus(tr("Начать аудиозапись"));
            emit self->isRecordingChanged();
            self->setRecordingState(0);
        },
        [self, path, recordings, key](const QString &message) {
            if (!self || !recordings->isOwnersDataInPlace(path)) {
                recordings->attachWithoutView(key, path);
                return;
            }
            recordings->settle(path);
            qWarning().noquote() << "Error when try compute audio duration" << message;
            // Its length cannot be checked against the rule: the recording is not attached, and the
            // inspector is told so.
            self->setShowErrorLiveData(tr("Не удалось определить длительность аудиозаписи: %1").arg(message));
            self->setRecordingAudioTrackStatus(tr("Начать аудиозапись"));
            emit self->isRecordingChanged();
            self->setRecordingState(0);
        });
}

void AudioComponentViewModel::addAudioAttachment(const QString &path)
{
    const QPointer<AudioComponentViewModel> self(this);
    // Not stored: the answer keeps its limits, and the page was told once.
    if (!takeAttached(m_interactor->addAudioToAnswer(m_componentItem.key, path), path) || !self)
        return;
    applyDurationLimits();
    // The recording is attached; a refused save of its limits has told the page.
    if (!onlySaveToDb())
        qWarning() << "The length limits of" << m_componentItem.key << "were not saved";
}

void AudioComponentViewModel::setRecordingState(int state)
{
    if (m_recordingState == state)
        return;
    m_recordingState = state;
    setState(state == 1 ? AnsweredState::InProgress : AnsweredState::None);
}

void AudioComponentViewModel::applyDurationLimits()
{
    const auto answer = m_componentItem.answer.dynamicCast<AudioAnswer>();
    if (!answer)
        return;
    if (m_audioDurations.isEmpty()) {
        answer->setDurationLimits(0, 0);
        return;
    }
    const QList<qint64> lengths = m_audioDurations.values();
    answer->setDurationLimits(*std::min_element(lengths.cbegin(), lengths.cend()),
                              *std::max_element(lengths.cbegin(), lengths.cend()));
}

void AudioComponentViewModel::prepareAnswerForStore()
{
    // The stored limits must describe the recordings that remain, never a refused one.
    applyDurationLimits();
}

bool AudioComponentViewModel::checkDurations()
{
    const auto answer = m_componentItem.answer.dynamicCast<AudioAnswer>();
    if (!answer) {
        qWarning() << "Wrong answer type";
        return false;
    }
    applyDurationLimits();
    // Without recordings there is no length to check: whether one is required is the emptiness check's.
    if (answer->isEmpty()) {
        resetShowErrorLiveData();
        return true;
    }
    const ValidationResult result = answer->validate();
    if (result.isValid) {
        resetShowErrorLiveData();
        return true;
    }
    answer->setDurationLimits(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    setShowErrorLiveData(result.message);
    qInfo().noquote() << "Component validation failed: " + result.message;
    return false;
}

void AudioComponentViewModel::save()
{
    if (checkDurations())
        BaseComponentViewModel::save();
}

QList<AttachmentItem> AudioComponentViewModel::presentAttachments()
{
    QList<AttachmentItem> attachments = m_interactor->getComponentAttachments(m_componentItem.key, m_attachmentIds);
    int unloaded = 0;
    for (int i = attachments.size() - 1; i >= 0; --i) {
        if (AnswerFilesRecovery::isUsable(attachments.at(i).fileUrl) || isFetching(attachments.at(i).id))
            continue;
        ++unloaded;
        attachments.removeAt(i);
    }
    setUnloadedAttachmentsCount(unloaded);
    return attachments;
}

void AudioComponentViewModel::loadAttachments()
{
    measureAndShow(presentPathsFetchingMissing());
}

void AudioComponentViewModel::measureAndShow(const QStringList &paths)
{
    const QPointer<AudioComponentViewModel> self(this);
    m_audioFilesDuration.computeAudioListDurationsMs(
        paths,
        [self](const AudioFilesDuration::Durations &durations) {
            if (!self)
                return;
            // Measured while the server's copy was stored: the answer held here is no longer storage's to write.
            if (self->tookNewerStoredRecord())
                return;
            for (auto duration = durations.cbegin(); duration != durations.cend(); ++duration)
                self->m_audioDurations.insert(duration.key(), duration.value());
            self->showMeasured();
        },
        [self](const QString &message) {
            if (!self)
                return;
            qWarning().noquote() << "Error when try compute audio duration" << message;
            // Shown with unknown lengths, so that they can still be played and deleted; the stored
            // limits stay as they are.
            self->m_attachments = self->presentAttachments();
            if (!self->m_attachments.isEmpty())
                emit self->attachmentsCountChanged(self->attachmentsCount());
        });
}

QStringList AudioComponentViewModel::presentPathsFetchingMissing()
{
    QStringList paths;
    for (const AttachmentItem &attachment :
         m_interactor->getComponentAttachments(m_componentItem.key, m_attachmentIds)) {
        if (AnswerFilesRecovery::isUsable(attachment.fileUrl))
            paths << attachment.fileUrl;
        // A recording the server holds comes back as a photo does (after a send's clean-up, say): shown while it
        // comes, measured once it is here.
        else if (!attachment.serverUrl.isEmpty() && m_systemModel && !isFetching(attachment.id))
            fetchAgain(attachment);
    }
    return paths;
}

void AudioComponentViewModel::showMeasured()
{
    m_attachments = presentAttachments();
    if (m_attachments.isEmpty())
        return;
    emit attachmentsCountChanged(attachmentsCount());
    applyDurationLimits();
    // The lengths are measured from the files the answer holds: showing a recording is no write of the
    // inspector's, and no task waits for a Send because of it.
    const QPointer<AudioComponentViewModel> self(this);
    const ComponentIdItem key = m_componentItem.key;
    if (!UnsentExecutions::writeDerived(key.executionId, [&self] { return self->onlySaveToDb(); }))
        qWarning() << "The length limits of" << key << "were not saved";
}

void AudioComponentViewModel::takeFetched(const AttachmentItem &, const QString &path)
{
    measureAndShow({path});
}

void AudioComponentViewModel::takeNotFetched(const AttachmentItem &)
{
    m_attachments = presentAttachments();
    emit attachmentsCountChanged(attachmentsCount());
}

void AudioComponentViewModel::showRecordAnswer()
{
    if (!takeRecordAttachmentIds())
        return;
    presentPathsFetchingMissing();
    m_attachments = presentAttachments();
    emit attachmentsCountChanged(attachmentsCount());
    QStringList unmeasured;
    for (const AttachmentItem &attachment : qAsConst(m_attachments)) {
        if (!m_audioDurations.contains(attachment.fileUrl))
            unmeasured << attachment.fileUrl;
    }
    if (unmeasured.isEmpty())
        return;
    const QPointer<AudioComponentViewModel> self(this);
    m_audioFilesDuration.computeAudioListDurationsMs(
        unmeasured,
        [self](const AudioFilesDuration::Durations &durations) {
            if (!self)
                return;
            for (auto duration = durations.cbegin(); duration != durations.cend(); ++duration)
                self->m_audioDurations.insert(duration.key(), duration.value());
            emit self->attachmentsCountChanged(self->attachmentsCount());
        },
        [](const QString &message) { qWarning().noquote() << "Error when try compute audio duration" << message; });
}

QString AudioComponentViewModel::attachmentTitle(int index)
{
    if (!checkIndex(index, "attachmentTitle"))
        return QString();
    return formatDuration(m_audioDurations.value(m_attachments.at(index).fileUrl, 0));
}

qint64 AudioComponentViewModel::audioDuration(int index) const
{
    if (!isIndexValid(index, m_attachments.size()))
        return 1;
    return m_audioDurations.value(m_attachments.at(index).fileUrl, 0);
}

void AudioComponentViewModel::deleteAttachment(int index)
{
    if (isIndexValid(index, m_attachments.size()))
        m_audioDurations.remove(m_attachments.at(index).fileUrl);
    BaseAttachmentComponentViewModel::deleteAttachment(index);
}

bool AudioComponentViewModel::deleteAllAttachments()
{
    // Emptied first, so that the store of the emptied list writes no limits of deleted recordings.
    m_audioDurations.clear();
    return BaseAttachmentComponentViewModel::deleteAllAttachments();
}
