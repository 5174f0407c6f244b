#include "ComponentsViewModel.h"

#include "common/lifecycle/EndOfRun.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "interactors/audio/AudioRecordingInteractor.h"
#include "interactors/progress/CameraShots.h"
#include "interactors/progress/LateAcceptances.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/components/AudioComponentViewModel.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"
#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ChainManagerComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelMakers.h"
#include "viewmodels/components/FieldViewModelsExit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPair>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>

#include <algorithm>
#include <exception>

namespace {

/** The context holds the view models through the face it needs; every one of them is a component view model. */
BaseComponentViewModel *viewModelOf(const std::unique_ptr<IComponentViewModel> &entry)
{
    return static_cast<BaseComponentViewModel *>(entry.get());
}

int indexOfComponent(const ComponentViewModels &list, const ComponentIdItem &key)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (viewModelOf(list.at(i))->hasComponentId(key))
            return static_cast<int>(i);
    }
    return -1;
}

QuestionPath questionPathOf(const ComponentIdItem &key)
{
    return QuestionPath(VertexKey(key.executionId, 0), VertexKey(key.chainId, key.answeredPosition),
                        VertexKey(key.questionId, key.answeredPosition));
}

bool isTrackKind(int typeId)
{
    return typeId == Answer::Track || typeId == Answer::WriteTrack;
}

/** A track view model whose track is being recorded; the kinds expose it as a property. */
bool isRecordingTrack(const BaseComponentViewModel *viewModel)
{
    return isTrackKind(viewModel->componentType()) && viewModel->property("isTrackRecording").toBool();
}

/** An audio view model whose recording runs. */
bool isRecordingAudio(const BaseComponentViewModel *viewModel)
{
    return viewModel->componentType() == Answer::Audio && viewModel->property("isRecording").toBool();
}

/** Whether the list shows the record: a hidden one and one whose answer the server marked correct it leaves out. */
bool isListed(const ComponentItem &item)
{
    return item.isVisible && item.answerStatus != QLatin1String("correct");
}

/** The filter's word for a state text; the texts are compared as they are, untranslated. */
QString statusWord(const QString &state)
{
    if (state == QStringLiteral("К выполнению"))
        return QStringLiteral("new");
    if (state == QStringLiteral("В процессе"))
        return QStringLiteral("inProgress");
    if (state == QStringLiteral("Выполнено"))
        return QStringLiteral("done");
    return QStringLiteral("undefined");
}

} // namespace

ComponentsViewModel::ComponentsViewModel(TaskProgressInteractor *taskProgressInteractor,
                                         TaskStateManager *taskStateManager, AudioRecordingInteractor *audioInteractor,
                                         VideoAttachmentInteractor *attachmentFilesInteractor,
                                         ExecutionContextInteractor *executionContext,
                                         DocumentsEDSignatureInteractor *signatureInteractor,
                                         InfoConnectionsModel *infoConnectionsModel, SystemModel *systemModel,
                                         GlobalRouter *globalRouter, GeoManager *geoManager)
    : m_taskProgressInteractor(taskProgressInteractor)
    , m_taskStateManager(taskStateManager)
    , m_audioInteractor(audioInteractor)
    , m_attachmentFilesInteractor(attachmentFilesInteractor)
    , m_executionContext(executionContext)
    , m_signatureInteractor(signatureInteractor)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_systemModel(systemModel)
    , m_globalRouter(globalRouter)
    , m_geoManager(geoManager)
    , m_componentModels(executionContext->componentViewModels())
    , m_parkedTrackModels(executionContext->recordingTrackViewModels())
    , m_searchString(QStringLiteral(""))
    , m_exit(m_componentModels)
    , m_factory(ComponentViewModelServices{taskProgressInteractor, taskStateManager, audioInteractor,
                                           attachmentFilesInteractor, executionContext, signatureInteractor,
                                           infoConnectionsModel, systemModel, geoManager, this})
{
    qRegisterMetaType<size_t>("size_t");
    qRegisterMetaType<BaseComponentViewModel *>();
    addComponentViewModelMakers(m_factory);
    // A recording whose component is not on screen is attached or refused out of sight: the page is told.
    if (m_audioInteractor) {
        m_audioInteractor->setNotice([page = QPointer<ComponentsViewModel>(this)](const QString &message) {
            if (page)
                page->showErrorMessage(message);
        });
        const QPointer<ComponentsViewModel> self(this);
        m_audioInteractor->setFollowStored(
            [self](const QList<ComponentIdItem> &keys, const QList<AnsweredComponentData> &before) {
                if (!self)
                    return false;
                self->showAnswersStoredElsewhere(keys, before);
                return true;
            });
    }
    // So is a camera shot attached at a sign-in after the one it was taken under.
    if (m_taskProgressInteractor && m_taskProgressInteractor->cameraShots())
        m_taskProgressInteractor->cameraShots()->setNotice(
            [page = QPointer<ComponentsViewModel>(this)](const QString &message) {
                if (page)
                    page->showErrorMessage(message);
            });
    // And what the server took of a send after its sign-in had ended: the inspector hears it at the next sign-in.
    if (m_taskProgressInteractor && m_taskProgressInteractor->lateAcceptances()) {
        const QPointer<ComponentsViewModel> self(this);
        m_taskProgressInteractor->lateAcceptances()->setNotice([self](const QString &message) {
            if (self && self->m_infoConnectionsModel)
                self->m_infoConnectionsModel->showInfoMessageUi(message);
        });
    }
    // Work the inspector left in flight when a sign-in ended is taken up at the inspector's next sign-in. Queued:
    // an account switch brings the inspector's data back in the same turn, after the session changed.
    if (m_taskProgressInteractor && m_taskProgressInteractor->signInSession())
        connect(m_taskProgressInteractor->signInSession(), &SignInSession::renewed, this,
                &ComponentsViewModel::takeUpWorkInFlight, Qt::QueuedConnection);
    // A quit, and the termination signals that become one, must not drop what the inspector typed: it is stored, or
    // kept with its field, before the end stops or waits for anything.
    EndOfRun::add(this, EndOfRun::Step::Store, [this] { saveTypedAnswers(); });
}

ComponentsViewModel::~ComponentsViewModel()
{
    // The view models call their services when they go (a track gives up its subscription); the
    // context outlives those services, so the view models must not wait for it. The program's end stored or kept
    // what they show already; the page that would hear of a loss is gone.
    ComponentViewModels going = std::move(*m_componentModels);
    m_componentModels->clear();
    endViewModels(going, false);
    m_parkedTrackModels->clear();
}

int ComponentsViewModel::componentModelsCount() const
{
    return static_cast<int>(m_componentModels->size());
}

BaseComponentViewModel *ComponentsViewModel::getComponentModel(int pos)
{
    if (pos < 0 || pos >= componentModelsCount()) {
        qWarning() << "Component model index" << pos << "is out of range";
        return nullptr;
    }
    BaseComponentViewModel *viewModel = viewModelOf(m_componentModels->at(pos));
    QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
    return viewModel;
}

bool ComponentsViewModel::isRecordingTrackComponentInView() const
{
    return std::any_of(m_componentModels->cbegin(), m_componentModels->cend(),
                       [](const std::unique_ptr<IComponentViewModel> &entry) {
                           return isRecordingTrack(viewModelOf(entry));
                       });
}

bool ComponentsViewModel::isTrackRecording() const
{
    const boost::optional<int> executionId = m_executionContext->executionId();
    return executionId && m_taskProgressInteractor->isTrackRecording(*executionId);
}

void ComponentsViewModel::stopRecordingAllTracks()
{
    m_infoConnectionsModel->showSystemNotification(tr("Запись трека завершена"));
    m_taskProgressInteractor->stopRecordingAllTracks();
    m_parkedTrackModels->clear();
}

void ComponentsViewModel::stopRecordingsForSignOut()
{
    if (m_taskProgressInteractor->isAnyTrackRecording() || !m_parkedTrackModels->empty())
        stopRecordingAllTracks();
    if (!m_audioInteractor || !m_audioInteractor->isRecording())
        return;
    qInfo() << "The audio recording stops with the sign-in";
    // The component on screen shows the stop; with none on screen the file still goes to its component.
    for (const std::unique_ptr<IComponentViewModel> &entry : *m_componentModels) {
        if (auto *audio = qobject_cast<AudioComponentViewModel *>(viewModelOf(entry))) {
            if (isRecordingAudio(audio)) {
                audio->stopRecordingAudioAndSave();
                return;
            }
        }
    }
    m_audioInteractor->stopRecording([](const QString &path) { qInfo() << "Audio recording kept at" << path; },
                                     [](const QString &message) {
                                         qWarning().noquote() << "Audio recording stop error" << message;
                                     });
}

QString ComponentsViewModel::unnamedRecordingStoppedText()
{
    return tr("Запись трека остановлена при обновлении приложения. Записанные точки сохранены в задании.");
}

void ComponentsViewModel::resumeRecordingTracks()
{
    // The release before named no route it recorded: what it recorded stays stored, the recording ended.
    if (m_taskProgressInteractor->endUnnamedRecording()) {
        qWarning() << "A route was recording when the release before ended; which one is not known: it stopped";
        m_infoConnectionsModel->showSystemNotification(unnamedRecordingStoppedText());
    }
    for (const ComponentIdItem &key : m_taskProgressInteractor->recordingTracks()) {
        if (indexOfComponent(*m_componentModels, key) >= 0 || indexOfComponent(*m_parkedTrackModels, key) >= 0)
            continue;
        const boost::optional<ComponentItem> item = m_taskProgressInteractor->getComponentItem(key);
        if (item && item->answer && isTrackKind(item->answer->typeId())) {
            // The view model resumes the track as it is built, as when its question is opened.
            for (std::unique_ptr<BaseComponentViewModel> &viewModel : createComponentViewModels({*item})) {
                if (isRecordingTrack(viewModel.get())) {
                    qInfo() << "The track of" << key << "recorded when the program ended: it goes on recording";
                    m_parkedTrackModels->push_back(std::move(viewModel));
                }
            }
            continue;
        }
        qWarning() << "The track of" << key << "recorded when the program ended, but its component is not stored";
        if (!m_taskProgressInteractor->stopTrack(key))
            qWarning() << "The closed answer of the track" << key << "was not stored";
        m_infoConnectionsModel->showSystemNotification(
            tr("Запись трека остановлена: задание, для которого она шла, не найдено на устройстве"));
    }
}

QString ComponentsViewModel::notKeptText(const QStringList &headers)
{
    return FieldViewModelsExit::notKeptText(headers);
}

QStringList ComponentsViewModel::storeShownValues()
{
    // A field a save's patch hid meanwhile went out through the exit: its value is kept, and holds nothing.
    return FieldViewModelsExit::shownHeaders(m_exit.store(FieldViewModelsExit::Asked::ForSend));
}

bool ComponentsViewModel::showsUnstoredValue() const
{
    return m_exit.showsWaiting();
}

QStringList ComponentsViewModel::saveTypedAnswers()
{
    return m_exit.storeOrKeep();
}

bool ComponentsViewModel::storeBeforeLeaving()
{
    // A recording under way goes on with its component whatever is shown: it is no value to store here.
    const QStringList refused =
        FieldViewModelsExit::shownHeaders(m_exit.store(FieldViewModelsExit::Asked::ForLeaving));
    if (refused.isEmpty())
        return true;
    qWarning() << "A value shown on the page was refused or not stored: the page is not left" << refused;
    showErrorMessage(notStoredOnLeavingText(refused));
    return false;
}

QString ComponentsViewModel::notStoredOnLeavingText(const QStringList &headers)
{
    return FieldViewModelsExit::notStoredOnLeavingText(headers);
}

void ComponentsViewModel::endViewModels(ComponentViewModels &going, bool tell)
{
    const QStringList lost = FieldViewModelsExit::keepWaiting(going);
    if (!lost.isEmpty() && tell)
        showErrorMessage(notKeptText(lost));
    // A track that records goes on recording out of sight, parked until its question is shown again.
    for (std::unique_ptr<IComponentViewModel> &entry : going) {
        if (entry && isRecordingTrack(viewModelOf(entry)))
            m_parkedTrackModels->push_back(std::move(entry));
    }
    going.clear();
}

bool ComponentsViewModel::closeFields(bool storeFirst)
{
    // Stored while the execution they belong to is still the one loaded, and its graph the one built; what refuses,
    // or what no store may be asked of, is kept as the list goes.
    // Another execution opened only keeps: its graph may be in place already. Either road stays, the fields as they
    // are, while a value is in danger.
    const QStringList lost = storeFirst ? m_exit.storeOrKeep() : FieldViewModelsExit::keepWaiting(*m_componentModels);
    if (!lost.isEmpty()) {
        qWarning() << "A value shown on the page was neither stored nor kept: the fields are not left" << lost;
        showErrorMessage(notKeptText(lost));
        return false;
    }
    ComponentViewModels going = std::move(*m_componentModels);
    m_componentModels->clear();
    emit componentModelsCountChanged(0);
    endViewModels(going);
    m_visibleComponents.clear();
    return true;
}

void ComponentsViewModel::endSession()
{
    // A recording stopped here is attached to its component by its own road: it is no value to store or keep.
    stopRecordingsForSignOut();
    m_exit.store(FieldViewModelsExit::Asked::ForLeaving);
    keepWaitingForCamera();
    clearComponentViewModels();
    m_activeChainManager.reset();
    m_visibleComponents.clear();
    m_searchString.clear();
    m_statusFilter.clear();
    setCurrentQuestion(QString(), QString());
    emit componentModelsCountChanged(0);
}

bool ComponentsViewModel::isRecordingAudioComponentInView() const
{
    return std::any_of(m_componentModels->cbegin(), m_componentModels->cend(),
                       [](const std::unique_ptr<IComponentViewModel> &entry) {
                           return isRecordingAudio(viewModelOf(entry));
                       });
}

void ComponentsViewModel::updateComponentsErrorMessage()
{
    m_executionContext->refreshComponentErrors();
}

int ComponentsViewModel::computeInvalidComponentIndex() const
{
    return m_executionContext->firstInvalidComponentIndex();
}

int ComponentsViewModel::invalidSavedComponentIndex() const
{
    for (size_t i = 0; i < m_componentModels->size(); ++i) {
        if (!viewModelOf(m_componentModels->at(i))->isSavedValid())
            return static_cast<int>(i);
    }
    return -1;
}

void ComponentsViewModel::takeUpWorkInFlight()
{
    if (!m_taskProgressInteractor->isSignedIn())
        return;
    m_taskProgressInteractor->takeUpLateAcceptances();
    if (m_taskProgressInteractor->cameraShots())
        m_taskProgressInteractor->cameraShots()->recover();
    if (m_audioInteractor)
        m_audioInteractor->recoverRecordings();
}

void ComponentsViewModel::keepWaitingForCamera()
{
    const auto cameraOpen = [](const std::unique_ptr<IComponentViewModel> &entry) {
        const auto *attachments = qobject_cast<const BaseAttachmentComponentViewModel *>(viewModelOf(entry));
        return attachments && attachments->isCameraOpen();
    };
    m_waitingForCamera.erase(std::remove_if(m_waitingForCamera.begin(), m_waitingForCamera.end(),
                                            [&cameraOpen](const std::unique_ptr<IComponentViewModel> &entry) {
                                                return !cameraOpen(entry);
                                            }),
                             m_waitingForCamera.end());
    // The page forgets them; the camera page still holds them, and its shot must reach someone.
    for (std::unique_ptr<IComponentViewModel> &entry : *m_componentModels) {
        if (entry && cameraOpen(entry))
            m_waitingForCamera.push_back(std::move(entry));
    }
    m_componentModels->erase(std::remove(m_componentModels->begin(), m_componentModels->end(), nullptr),
                             m_componentModels->end());
}

void ComponentsViewModel::clearComponentViewModels()
{
    ComponentViewModels going = std::move(*m_componentModels);
    m_componentModels->clear();
    endViewModels(going);
}

void ComponentsViewModel::showFetchedPictures(int executionId)
{
    if (m_executionContext->executionId() == executionId && componentModelsCount() > 0)
        reloadAll();
}

void ComponentsViewModel::reloadAll()
{
    const boost::optional<int> executionId = m_executionContext->executionId();
    if (!executionId) {
        qWarning() << "No execution is open: the question is not reloaded";
        return;
    }
    const QList<ComponentPath> &stack = m_executionContext->chainManagerStack();
    if (stack.isEmpty()) {
        const QList<ChainProgressItem> &chains = m_executionContext->chains();
        const int chainIndex = m_executionContext->chainIndex();
        const int questionIndex = m_executionContext->questionIndex();
        if (chainIndex < 0 || chainIndex >= chains.size() || questionIndex < 0
            || questionIndex >= chains.at(chainIndex).questions.size()) {
            qWarning() << "No question at chain" << chainIndex << "question" << questionIndex
                       << ": the question is not reloaded";
            return;
        }
        const QuestionProgressItem &question = chains.at(chainIndex).questions.at(questionIndex);
        setCurrentQuestion(question.title, question.description);
        m_taskProgressInteractor->updateQuestionComponents(*executionId, chains.at(chainIndex).id, question.questionId,
                                                         question.answeredPosition, false);
    } else {
        const ComponentPath top = stack.last();
        const int pathExecutionId = top.question.task.first;
        const boost::optional<QuestionData> question =
            m_taskProgressInteractor->lastChainQuestion(pathExecutionId, top.componentId);
        if (!question) {
            qWarning() << "Chain" << top.componentId << "has no question: the question is not reloaded";
            return;
        }
        setCurrentQuestion(question->title, question->description);
        if (!m_taskProgressInteractor->openChainComponents(pathExecutionId, top.question.chain.first,
                                                           top.question.chain.second, showErrorCallback()))
            reportBrokenTask(QStringLiteral("chain %1 could not be opened").arg(top.question.chain.first));
    }
    reloadComponents();
}

void ComponentsViewModel::reloadComponents()
{
    const QList<ComponentItem> items = m_taskProgressInteractor->getCurrentChainComponents();
    m_taskStateManager->buildQuestionComponents(m_executionContext->currentQuestionPath(),
                                                m_taskProgressInteractor->getQuestionComponents());

    ComponentViewModels old = std::move(*m_componentModels);
    m_componentModels->clear();
    emit componentModelsCountChanged(0);

    QList<ComponentIdItem> madeOnCreation;
    for (const ComponentItem &item : items) {
        if (!isListed(item))
            continue;
        ComponentViewModels *holder = &old;
        int index = indexOfComponent(old, item.key);
        if (index < 0) {
            holder = m_parkedTrackModels;
            index = indexOfComponent(*m_parkedTrackModels, item.key);
        }
        if (index >= 0) {
            viewModelOf(holder->at(index))->setComponentItem(item);
            m_componentModels->push_back(std::move(holder->at(index)));
            holder->erase(holder->begin() + index);
        } else if (BaseComponentViewModel *created = createViewModel(item)) {
            m_componentModels->emplace_back(created);
            if (created->takeAnswerMadeOnCreation())
                madeOnCreation.append(item.key);
        }
    }
    m_taskStateManager->saveStates();
    // The fields not shown any more (another question's, another execution's): what one still shows is kept.
    endViewModels(old);

    emit componentModelsCountChanged(m_componentModels->size());
    recomputeVisibleComponents();
    followAnswersMadeOnCreation(madeOnCreation);
}

void ComponentsViewModel::followAnswersMadeOnCreation(const QList<ComponentIdItem> &keys)
{
    // Such an answer was stored when its view model was made, with the list half built: what it shows, hides,
    // requires or filters follows it now, by the steps of a save after it stored.
    for (const ComponentIdItem &key : keys) {
        if (!m_taskProgressInteractor->goBack())
            qWarning() << "The answered chains after the answer made for" << key << "were not stored";
        // A result that was not stored is told to the page by the call itself.
        if (!onComponentSaved(key))
            qWarning() << "What the answer made for" << key << "decides was not stored";
        rebuildTaskGraphAfterPatch(key);
    }
}

void ComponentsViewModel::setSearchString(const QString &searchText)
{
    m_searchString = searchText;
    recomputeVisibleComponents();
}

bool ComponentsViewModel::isVisibleComponent(int index) const
{
    if (index < 0 || index >= m_visibleComponents.size()) {
        qWarning() << "Component index" << index << "is out of range";
        return false;
    }
    return m_visibleComponents.at(index);
}

void ComponentsViewModel::updateFilter(const QString &filter)
{
    if (m_statusFilter.contains(filter))
        m_statusFilter.removeAll(filter);
    else
        m_statusFilter.append(filter);
    recomputeVisibleComponents();
}

void ComponentsViewModel::resetFilters()
{
    m_statusFilter.clear();
    recomputeVisibleComponents();
}

void ComponentsViewModel::clearAllAnsweredComponents()
{
    QList<ComponentIdItem> keys;
    for (const std::unique_ptr<IComponentViewModel> &entry : *m_componentModels) {
        if (!entry->isReadOnlyLiveData())
            keys.append(viewModelOf(entry)->componentItem().key);
    }
    // A clear may rebuild the list: each view model is looked up again just before it is cleared.
    for (const ComponentIdItem &key : keys) {
        const int index = indexOfComponent(*m_componentModels, key);
        // The first one not stored has told the page; the others are left as they are.
        if (index >= 0 && !viewModelOf(m_componentModels->at(index))->clearComponentItem())
            return;
    }
}

bool ComponentsViewModel::onComponentSaved(const ComponentIdItem &key)
{
    QList<AnsweredComponentData> rows =
        m_taskProgressInteractor->chainAnsweredComponents(key.chainId, key.answeredPosition);
    const QList<ComponentConditionData> conditions = m_taskStateManager->componentConditions();

    // One component's conditions can read what another's have just dropped or hidden: the rows are checked
    // again while a pass changes something, at most once more per row, so that one save settles such a run.
    QVector<bool> rowChanged(rows.size(), false);
    bool stored = true;
    for (int pass = 0; pass <= rows.size(); ++pass) {
        bool passChanged = false;
        for (int index = 0; index < rows.size(); ++index) {
            const ConditionsOutcome outcome = m_taskStateManager->checkComponentConditions(rows[index], conditions);
            stored = stored && outcome.stored;
            if (outcome.changed)
                rowChanged[index] = passChanged = true;
        }
        if (!passChanged)
            break;
    }

    // What the progress state has loaded is loaded again with the saved answer and the change; the saved
    // component may be one of a question that is not on screen. The records put on the list are read after
    // that: one loaded before the save still holds the answer from before it.
    m_taskProgressInteractor->reloadLoadedQuestion(key);
    const QList<ComponentItem> items = m_taskProgressInteractor->getCurrentChainComponents();
    QList<ComponentItem> changed;
    for (int index = 0; index < rows.size(); ++index) {
        if (!rowChanged.at(index))
            continue;
        const AnsweredComponentData &row = rows.at(index);
        for (ComponentItem item : items) {
            if (item.key.componentId != row.id || item.key.chainId != row.chainId
                || item.key.questionId != row.questionId || item.key.answeredPosition != row.answeredPosition)
                continue;
            // What the conditions decided shows even when storage did not keep it.
            item.isRequired = row.isRequired;
            item.isVisible = row.isVisible;
            item.enabledElements = row.enabledElements;
            changed.append(item);
            break;
        }
    }

    const QList<ComponentIdItem> madeOnCreation = showChangedItems(changed);
    listChanged();
    followAnswersMadeOnCreation(madeOnCreation);
    if (!stored) {
        // What shows follows the saved answer; storage will hold it once a later check can write it.
        qWarning() << "The conditions after component" << key << "were applied but not stored";
        showErrorMessage(TaskProgressInteractor::notStoredText());
    }
    return stored;
}

QList<ComponentIdItem> ComponentsViewModel::showChangedItems(const QList<ComponentItem> &changed)
{
    // A view model lives as long as its component is shown (or its track records parked): one already
    // there only takes the new record. Building another would run its constructor's side effects again
    // (a track's subscription and notice, downloads, measurements), and deleting it would undo them.
    QList<ComponentItem> appeared;
    for (const ComponentItem &item : changed) {
        if (!isListed(item)) {
            removeFromList(item.key);
            const int parked = indexOfComponent(*m_parkedTrackModels, item.key);
            if (parked >= 0)
                m_parkedTrackModels->erase(m_parkedTrackModels->begin() + parked);
            continue;
        }
        const int shown = indexOfComponent(*m_componentModels, item.key);
        if (shown >= 0) {
            viewModelOf(m_componentModels->at(shown))->setComponentItem(item);
            continue;
        }
        const int parked = indexOfComponent(*m_parkedTrackModels, item.key);
        if (parked >= 0) {
            viewModelOf(m_parkedTrackModels->at(parked))->setComponentItem(item);
            m_componentModels->push_back(std::move(m_parkedTrackModels->at(parked)));
            m_parkedTrackModels->erase(m_parkedTrackModels->begin() + parked);
            continue;
        }
        appeared.append(item);
    }
    QList<ComponentIdItem> madeOnCreation;
    for (std::unique_ptr<BaseComponentViewModel> &viewModel : createComponentViewModels(appeared)) {
        if (viewModel->takeAnswerMadeOnCreation())
            madeOnCreation.append(viewModel->componentItem().key);
        m_componentModels->push_back(std::move(viewModel));
    }
    return madeOnCreation;
}

void ComponentsViewModel::listChanged()
{
    std::stable_sort(m_componentModels->begin(), m_componentModels->end(),
                     [](const std::unique_ptr<IComponentViewModel> &left,
                        const std::unique_ptr<IComponentViewModel> &right) {
                         return viewModelOf(left)->componentItem().key < viewModelOf(right)->componentItem().key;
                     });
    emit componentModelsCountChanged(m_componentModels->size());
    recomputeVisibleComponents();
}

void ComponentsViewModel::rebuildTaskGraphAfterPatch(const ComponentIdItem &key)
{
    if (!m_taskProgressInteractor->rebuildTaskGraphAfterReload(key))
        return;
    // The loaded question was loaded again after answers besides the patched ones were stored (by the
    // replay, or emptied after a changed filter source): a record that now says otherwise than the list
    // shows is put on it, as the patch puts those of the saved component's chain.
    QList<ComponentItem> changed;
    for (const ComponentItem &item : m_taskProgressInteractor->getCurrentChainComponents()) {
        const int shown = indexOfComponent(*m_componentModels, item.key);
        if (shown < 0) {
            if (isListed(item))
                changed.append(item);
            continue;
        }
        const ComponentItem &held = viewModelOf(m_componentModels->at(shown))->componentItem();
        // An answer emptied besides the saved one (what a changed filter source offered) is asked again.
        const bool emptied = held.answer && !held.answer->isEmpty() && (!item.answer || item.answer->isEmpty());
        if (held.isVisible != item.isVisible || held.isRequired != item.isRequired
            || held.enabledElements != item.enabledElements || emptied)
            changed.append(item);
    }
    if (changed.isEmpty())
        return;
    const QList<ComponentIdItem> madeOnCreation = showChangedItems(changed);
    listChanged();
    followAnswersMadeOnCreation(madeOnCreation);
}

QList<ComponentIdItem> ComponentsViewModel::onAnswersStoredElsewhere(const QList<ComponentIdItem> &keys,
                                                                     const QList<AnsweredComponentData> &before)
{
    const QList<ComponentIdItem> stored = keys + m_taskProgressInteractor->answersStoredElsewhere(keys, before);
    int loaded = 0;
    if (!m_taskProgressInteractor->currentExecutionId(loaded))
        return stored;
    QList<ComponentIdItem> own;
    for (const ComponentIdItem &key : stored) {
        if (key.executionId == loaded)
            own.append(key);
    }
    if (own.isEmpty())
        return stored;
    // The steps of a component's save after it stored: the answered chains, the list's patch once per chain
    // position, then the task graph.
    if (!m_taskProgressInteractor->goBack())
        qWarning() << "The answered chains after answers stored elsewhere were not stored";
    QSet<QPair<int, int>> patched;
    for (const ComponentIdItem &key : qAsConst(own)) {
        const QPair<int, int> position(key.chainId, key.answeredPosition);
        if (patched.contains(position))
            continue;
        patched.insert(position);
        // A result that was not stored is told to the page by the call itself; the other positions go on.
        if (!onComponentSaved(key))
            qWarning() << "What the answers stored elsewhere decide at" << key << "was not stored";
    }
    // Each patch loaded the loaded question again.
    rebuildTaskGraphAfterPatch(own.first());
    return stored;
}

bool ComponentsViewModel::showAnswersStoredElsewhere(const QList<ComponentIdItem> &keys,
                                                     const QList<AnsweredComponentData> &before)
{
    // The question on screen, by its ids: the replay keeps the position on it, or on the question that took
    // its place when the answers hide it.
    const bool inProducedChain = !m_executionContext->chainManagerStack().isEmpty();
    const QuestionPath shownQuestion = inProducedChain ? QuestionPath() : m_executionContext->currentQuestionPath();
    const bool onQuestion = shownQuestion != QuestionPath();
    // As after a save made here: what the answers show, hide, require, link or filter follows them before
    // anything is shown, counted or sent.
    const QList<ComponentIdItem> stored = onAnswersStoredElsewhere(keys, before);
    // The list would otherwise stay on a question the position no longer names: what the page then reloads,
    // counts or builds a graph for would be another question's.
    const bool movedOn = onQuestion && m_executionContext->currentQuestionPath() != shownQuestion;
    if (movedOn)
        reloadAll();
    for (int i = 0; i < componentModelsCount(); ++i) {
        BaseComponentViewModel *viewModel = getComponentModel(i);
        if (!viewModel)
            continue;
        const ComponentIdItem &shown = viewModel->componentItem().key;
        const bool isStored = std::any_of(stored.cbegin(), stored.cend(), [&shown](const ComponentIdItem &key) {
            return key.executionId == shown.executionId && key.chainId == shown.chainId
                && key.questionId == shown.questionId && key.componentId == shown.componentId
                && key.answeredPosition == shown.answeredPosition;
        });
        if (isStored) {
            if (!movedOn)
                reloadAll();
            return true;
        }
    }
    return false;
}

VksComponentsHooks ComponentsViewModel::conferenceHooks()
{
    const QPointer<ComponentsViewModel> self(this);
    VksComponentsHooks hooks;
    hooks.countChains = [self](int executionId, int *total, int *done, bool *lastChainDone,
                               const QString &sExecutionId) {
        return self && self->calculateChainSize(executionId, total, done, lastChainDone, sExecutionId);
    };
    hooks.showStoredAnswers = [self](const QList<ComponentIdItem> &written,
                                     const QList<AnsweredComponentData> &before) {
        return self && self->showAnswersStoredElsewhere(written, before);
    };
    hooks.showError = [self](const QString &text) {
        if (self)
            self->showErrorMessage(text);
    };
    return hooks;
}

void ComponentsViewModel::goToChain(int executionId, int chainId, int answeredPosition, int questionChainId)
{
    const boost::optional<QuestionData> question =
        m_taskProgressInteractor->lastChainQuestion(executionId, questionChainId);
    if (!question) {
        qWarning() << "Chain" << questionChainId << "has no question: it is not opened";
        return;
    }
    setCurrentQuestion(question->title, question->description);
    const QuestionPath path(VertexKey(executionId, 0), VertexKey(chainId, answeredPosition),
                            VertexKey(question->id, answeredPosition));
    m_executionContext->chainManagerStack().append(ComponentPath(path, questionChainId));
    if (!m_taskProgressInteractor->openChainComponents(executionId, chainId, answeredPosition, showErrorCallback())) {
        reportBrokenTask(QStringLiteral("chain %1 could not be opened").arg(chainId));
        return;
    }
    reloadComponents();
}

ComponentsViewModel::CreatedViewModels ComponentsViewModel::createComponentViewModels(const QList<ComponentItem> &items)
{
    CreatedViewModels created;
    for (const ComponentItem &item : items) {
        if (BaseComponentViewModel *viewModel = createViewModel(item))
            created.emplace_back(viewModel);
    }
    m_taskStateManager->saveStates();
    return created;
}

void ComponentsViewModel::showErrorMessage(const QString &message)
{
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showErrorMessageUi(message);
}

ErrorCallback ComponentsViewModel::showErrorCallback()
{
    const QPointer<ComponentsViewModel> self(this);
    return [self](const QString &message) {
        if (self)
            self->showErrorMessage(message);
    };
}

void ComponentsViewModel::refreshComponentModels()
{
    ComponentViewModels list = std::move(*m_componentModels);
    m_componentModels->clear();
    emit componentModelsCountChanged(0);
    *m_componentModels = std::move(list);
    emit componentModelsCountChanged(m_componentModels->size());
}

void ComponentsViewModel::setCurrentQuestion(const QString &title, const QString &description)
{
    m_currentQuestionTitle = title;
    m_currentQuestionDescription = description;
    emit currentQuestionTitleChanged();
    emit currentQuestionDescriptionChanged();
}

bool ComponentsViewModel::isExecutedTask() const
{
    return m_executionContext->isExecutedTask();
}

BaseComponentViewModel *ComponentsViewModel::createViewModel(const ComponentItem &item) const
{
    BaseComponentViewModel *viewModel = m_factory.create(item, questionPathOf(item.key));
    // A value no road out of the page could store waits in its field again, unstored, over the answer it replaced.
    if (viewModel && viewModel->showKeptValue())
        qInfo() << "Component" << item.key << "shows again the value kept when its page was left";
    return viewModel;
}

void ComponentsViewModel::removeFromList(const ComponentIdItem &key)
{
    ComponentViewModels list = std::move(*m_componentModels);
    m_componentModels->clear();
    emit componentModelsCountChanged(0);
    const int index = indexOfComponent(list, key);
    ComponentViewModels going;
    if (index >= 0) {
        going.push_back(std::move(list.at(index)));
        list.erase(list.begin() + index);
    }
    *m_componentModels = std::move(list);
    // Hidden, a field keeps what it shows for when it appears again; meanwhile the value holds nothing back.
    endViewModels(going);
}

void ComponentsViewModel::recomputeVisibleComponents()
{
    m_visibleComponents.clear();
    for (const std::unique_ptr<IComponentViewModel> &entry : *m_componentModels) {
        const BaseComponentViewModel *viewModel = viewModelOf(entry);
        m_visibleComponents.append(m_searchString.isEmpty()
                                   || viewModel->componentHeader().contains(m_searchString, Qt::CaseInsensitive));
    }
    if (!m_statusFilter.isEmpty()) {
        for (int i = 0; i < m_visibleComponents.size(); ++i) {
            if (!m_statusFilter.contains(statusWord(viewModelOf(m_componentModels->at(i))->state())))
                m_visibleComponents[i] = false;
        }
    }
    emit visibleComponentsChanged();
}

void ComponentsViewModel::reportBrokenTask(const QString &reason)
{
    emit m_infoConnectionsModel->showMessage(tr("Ошибка в пришедшем задании. Обратитесь в тех. поддержку."),
                                             InfoConnectionsModel::ERROR);
    qWarning().noquote() << reason;
    m_globalRouter->popTaskDetails();
}

ChainManagerComponentViewModel *ComponentsViewModel::activeChainManager() const
{
    return static_cast<ChainManagerComponentViewModel *>(m_activeChainManager.get());
}

void ComponentsViewModel::emitChainWalk()
{
    emit canGoBackChainChanged(canGoBackChain());
    emit canGoNextChainChanged(canGoNextChain());
}

void ComponentsViewModel::setActiveChainManager(ChainManagerComponentViewModel *viewModel)
{
    if (!viewModel) {
        qWarning() << "No chain manager to walk";
        return;
    }
    m_activeChainManager.reset(new ChainManagerComponentViewModel(viewModel));
    emitChainWalk();
}

void ComponentsViewModel::onGoNextChain()
{
    if (!m_activeChainManager) {
        qWarning() << "No active chain manager: cannot go to the next chain";
        return;
    }
    // The instance left takes its fields with it: what they show is stored first, or the walk stays.
    if (!storeBeforeLeaving())
        return;
    activeChainManager()->onGoNext();
    m_taskProgressInteractor->incrementNavigationCounter();
    emitChainWalk();
}

void ComponentsViewModel::onGoBackChain()
{
    if (!m_activeChainManager) {
        qWarning() << "No active chain manager: cannot go to the previous chain";
        return;
    }
    // The instance left takes its fields with it: what they show is stored first, or the walk stays.
    if (!storeBeforeLeaving())
        return;
    activeChainManager()->onGoBack();
    m_taskProgressInteractor->incrementNavigationCounter();
    emitChainWalk();
}

bool ComponentsViewModel::canGoNextChain() const
{
    return m_activeChainManager && activeChainManager()->canGoNext();
}

bool ComponentsViewModel::canGoBackChain() const
{
    return m_activeChainManager && activeChainManager()->canGoBack();
}

void ComponentsViewModel::onGoBackNavigate()
{
    m_activeChainManager.reset();
    emit canGoBackChainChanged(false);
    emit canGoNextChainChanged(false);
}

int ComponentsViewModel::activeChainManagerComponentId() const
{
    return m_activeChainManager ? m_activeChainManager->componentItem().key.componentId : 0;
}

int ComponentsViewModel::activeChainManagerAnsweredPosition() const
{
    return m_activeChainManager ? m_activeChainManager->componentItem().key.answeredPosition : 0;
}

bool ComponentsViewModel::calculateChainSize(int executionId, int *total, int *done, bool *lastChainDone,
                                             const QString &sExecutionId)
{
    for (const std::unique_ptr<IComponentViewModel> &entry : *m_componentModels) {
        BaseComponentViewModel *viewModel = viewModelOf(entry);
        if (!viewModel)
            continue;
        if (viewModel->componentType() == Answer::ChainManager)
            return static_cast<ChainManagerComponentViewModel *>(viewModel)
                ->calculateChainSize(executionId, total, done, lastChainDone, sExecutionId);
        if (viewModel->isReadOnlyLiveData() || !viewModel->isRequired())
            continue;
        ++*total;
        if (viewModel->state() == QObject::tr("Выполнено"))
            ++*done;
    }
    return false;
}
