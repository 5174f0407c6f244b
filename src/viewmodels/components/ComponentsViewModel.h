#pragma once

#include "business/task_progress/context/ExecutionContext.h"
#include "interactors/conference/VksComponentsHooks.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "network/NetworkCallbacks.h"
#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelFactory.h"
#include "viewmodels/components/FieldViewModelsExit.h"

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class ChainManagerComponentViewModel;
class GlobalRouter;

/**
 * The components of the question on screen, one view model each, kept in step with the answers as the
 * inspector saves them; track view models that record stay alive (parked) while their question is not
 * shown. Both lists belong to the execution context.
 */
class ComponentsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int componentModelsCount READ componentModelsCount NOTIFY componentModelsCountChanged)
    Q_PROPERTY(QString currentQuestionTitle READ currentQuestionTitle NOTIFY currentQuestionTitleChanged)
    Q_PROPERTY(QString currentQuestionDescription READ currentQuestionDescription NOTIFY
                   currentQuestionDescriptionChanged)
    Q_PROPERTY(bool canGoBackChain READ canGoBackChain NOTIFY canGoBackChainChanged)
    Q_PROPERTY(bool canGoNextChain READ canGoNextChain NOTIFY canGoNextChainChanged)

public:
    /** View models built by the factory and not yet handed to a list. */
    using CreatedViewModels = std::vector<std::unique_ptr<BaseComponentViewModel>>;

    ComponentsViewModel(TaskProgressInteractor *taskProgressInteractor, TaskStateManager *taskStateManager,
                        AudioRecordingInteractor *audioInteractor, VideoAttachmentInteractor *attachmentFilesInteractor,
                        ExecutionContextInteractor *executionContext, DocumentsEDSignatureInteractor *signatureInteractor,
                        InfoConnectionsModel *infoConnectionsModel, SystemModel *systemModel,
                        GlobalRouter *globalRouter, GeoManager *geoManager);
    ~ComponentsViewModel() override;

    int componentModelsCount() const;
    QString currentQuestionTitle() const { return m_currentQuestionTitle; }
    QString currentQuestionDescription() const { return m_currentQuestionDescription; }

    /** Null, with a warning, outside the list. */
    Q_INVOKABLE BaseComponentViewModel *getComponentModel(int pos);
    Q_INVOKABLE bool isRecordingTrackComponentInView() const;
    Q_INVOKABLE bool isTrackRecording() const;
    Q_INVOKABLE void stopRecordingAllTracks();
    Q_INVOKABLE bool isRecordingAudioComponentInView() const;
    /**
     * The end of a sign-in: every route and audio recording stops, and what each recorded up to now stays
     * with its answer; no position or sound is taken for the account afterwards.
     */
    void stopRecordingsForSignOut();
    /**
     * At start: a track that a run ended while it recorded goes on recording, parked as when its question is
     * left, and the inspector is told it records; one whose component is no longer stored is stopped and the
     * inspector told so.
     */
    void resumeRecordingTracks();
    /** What the inspector is told when a route recording of the release before could not be resumed. */
    static QString unnamedRecordingStoppedText();
    /**
     * What every field of the question on screen shows and no save stored (typed text, a pick, a tick, a choice) is
     * stored as the field's own save would, when it passes the same check. The headers of the fields whose check
     * refused it (the field shows why) or whose answer was not stored; none when everything is stored.
     */
    QStringList storeShownValues();
    /** Whether a field on screen shows a value that a road out of the page would store or keep (FieldViewModelsExit). */
    bool showsUnstoredValue() const;
    /**
     * storeShownValues at the program's end (the application's aboutToQuit) and a sign-in's: a value refused is kept
     * with its field, in the data in place, and shown there again at the next opening of its task. The headers of the
     * fields whose value was neither stored nor kept; none when nothing is lost.
     */
    QStringList saveTypedAnswers();
    /**
     * Before a road that leaves the fields on screen (a walk between produced chains, a move to another question, an
     * Add): storeShownValues, and when a field refused its value the inspector is told, naming it, and false says
     * the road stays where it is. A recording under way stays with its component and holds no road.
     */
    bool storeBeforeLeaving();
    /**
     * A road out of the fields on screen (the execution screen left, another execution opened): with storeFirst
     * what each shows is stored, while its execution is still loaded, or kept with its field and owner; every view
     * model then goes through the one exit, which keeps what still waits. The list is empty afterwards. When a value
     * could be neither stored nor kept the inspector is told, naming the fields, the list stays as it is and false
     * says the road stays.
     */
    [[nodiscard]] bool closeFields(bool storeFirst);
    /** What the inspector is told when a road stays because the fields named refused what they show. */
    static QString notStoredOnLeavingText(const QStringList &headers);
    /** What the inspector is told at the end of a sign-in when what the fields named show could not even be kept. */
    static QString notKeptText(const QStringList &headers);
    /**
     * The sign-in session changes, while the data in place is still that of the inspector it was: the
     * recordings stop with their answers, what was typed on the question on screen is saved into that data,
     * and the question's view models go. Nothing of them reaches the next session's data.
     */
    void endSession();
    /**
     * At a sign-in: the camera shots and recordings its inspector left in flight when an earlier sign-in ended are
     * attached, or what was kept and where is told; another inspector's wait for their owner.
     */
    void takeUpWorkInFlight();
    Q_INVOKABLE void updateComponentsErrorMessage();
    /** The first required, invalid and editable component; -1 when none. */
    Q_INVOKABLE int computeInvalidComponentIndex() const;
    /** The first component whose answer is neither empty nor valid; -1 when none. */
    Q_INVOKABLE int invalidSavedComponentIndex() const;
    /** Parks the recording tracks and ends the other view models through the one exit; emits nothing. */
    Q_INVOKABLE void clearComponentViewModels();
    /** Reopens the question at the context's position (or the innermost chain manager's), then rebuilds. */
    Q_INVOKABLE void reloadAll();
    /** Rebuilds the list from the components loaded in the progress state, reusing existing view models. */
    Q_INVOKABLE void reloadComponents();
    /** Pictures of the execution's photo choices came onto the phone: shown, its question is opened again. */
    void showFetchedPictures(int executionId);
    Q_INVOKABLE QString searchFilter() const { return m_searchString; }
    Q_INVOKABLE void setSearchString(const QString &searchText);
    /** False, with a warning, outside the list. */
    Q_INVOKABLE bool isVisibleComponent(int index) const;
    /** Adds the status word when absent, else removes it. */
    Q_INVOKABLE void updateFilter(const QString &filter);
    /** Drops the status words; the search text stays. */
    Q_INVOKABLE void resetFilters();
    Q_INVOKABLE void clearAllAnsweredComponents();

    /** Walks a copy of the chain manager (a snapshot) while its produced chains are open. */
    Q_INVOKABLE void setActiveChainManager(ChainManagerComponentViewModel *viewModel);
    /** Nothing without an active chain manager. */
    Q_INVOKABLE void onGoNextChain();
    Q_INVOKABLE void onGoBackChain();
    Q_INVOKABLE bool canGoNextChain() const;
    Q_INVOKABLE bool canGoBackChain() const;
    /** Leaves the produced chains: the walk ends. */
    Q_INVOKABLE void onGoBackNavigate();
    /** 0 without an active chain manager. */
    Q_INVOKABLE int activeChainManagerComponentId() const;
    Q_INVOKABLE int activeChainManagerAnsweredPosition() const;

    /**
     * The counts the data channel reports: required editable components before the first chain manager
     * add to total (and done when done), then that manager's answer; false when the list has none.
     */
    bool calculateChainSize(int executionId, int *total, int *done, bool *lastChainDone,
                            const QString &sExecutionId);

    /**
     * After a component stored (or cleared) its answer: shows and hides what its conditions now say. False,
     * with the page told, when what they decided was not stored.
     */
    [[nodiscard]] bool onComponentSaved(const ComponentIdItem &key);
    /**
     * Right after the list's patch (onComponentSaved): replays the task graph; when the replay stored answers
     * (a condition reading a chain checked after the patched one), the list shows what they changed too.
     */
    void rebuildTaskGraphAfterPatch(const ComponentIdItem &key);
    /**
     * After answers were stored by someone else (the conference's other side), with the rows they had before
     * (none for a key that had no row): the answers a changed one filtered are emptied, as after a local save;
     * for those of the loaded execution runs what a local save runs after storing, so that what they show,
     * hide, require or link follows them. The keys of every answer stored anew, the emptied ones with them.
     */
    QList<ComponentIdItem> onAnswersStoredElsewhere(const QList<ComponentIdItem> &keys,
                                                    const QList<AnsweredComponentData> &before = {});
    /**
     * onAnswersStoredElsewhere, then the list is shown again when one of the answers stored anew is on screen
     * (true then).
     */
    bool showAnswersStoredElsewhere(const QList<ComponentIdItem> &keys, const QList<AnsweredComponentData> &before);
    /** What the conference asks of this list: its chain counts and received answers; nothing once it is gone. */
    VksComponentsHooks conferenceHooks();
    /** Opens a chain produced by a chain-manager component and shows its components. */
    void goToChain(int executionId, int chainId, int answeredPosition, int questionChainId);
    /** One new view model per item that the factory knows, in order; none is put into a list. */
    CreatedViewModels createComponentViewModels(const QList<ComponentItem> &items);
    /** An error message for the page, from one of the list's view models. */
    void showErrorMessage(const QString &message);
    /** showErrorMessage as an error callback; it does nothing once the list is gone. */
    ErrorCallback showErrorCallback();
    /** Lets the page drop and rebuild its delegates over the same view models. */
    void refreshComponentModels();
    void setCurrentQuestion(const QString &title, const QString &description);
    bool isExecutedTask() const;

    /** Where the kinds add their makers. */
    ComponentViewModelFactory &factory() { return m_factory; }

signals:
    void componentModelsCountChanged(size_t count);
    void currentQuestionTitleChanged();
    void currentQuestionDescriptionChanged();
    void visibleComponentsChanged();
    void canGoBackChainChanged(bool canGoBack);
    void canGoNextChainChanged(bool canGoNext);

private:
    /**
     * Where every view model of the list ends, whatever ends it: what one still shows and has not stored is kept
     * with its field (the inspector told when even that fails, unless told is false), a recording track is parked,
     * and the others are destroyed.
     */
    void endViewModels(ComponentViewModels &going, bool tell = true);
    BaseComponentViewModel *createViewModel(const ComponentItem &item) const;
    /** Moves the components whose camera is open off the list into m_waitingForCamera. */
    void keepWaitingForCamera();
    /** Takes the list out of the context and back, so that the page drops its delegates in between. */
    void removeFromList(const ComponentIdItem &key);
    void recomputeVisibleComponents();
    /**
     * Puts the changed records on the list: a hidden one leaves it, a shown (or parked) view model takes its
     * record, a new one appears at the end (the caller sorts). The keys of the new ones that stored an answer
     * of their own making.
     */
    QList<ComponentIdItem> showChangedItems(const QList<ComponentItem> &changed);
    /** Runs a save's steps after storing for each of the answers the list's new view models made. */
    void followAnswersMadeOnCreation(const QList<ComponentIdItem> &keys);
    /** The list in key order, told to the page. */
    void listChanged();
    /** Shows the broken-task message and leaves the task page. */
    void reportBrokenTask(const QString &reason);
    ChainManagerComponentViewModel *activeChainManager() const;
    void emitChainWalk();

    TaskProgressInteractor *m_taskProgressInteractor;
    TaskStateManager *m_taskStateManager;
    AudioRecordingInteractor *m_audioInteractor;
    VideoAttachmentInteractor *m_attachmentFilesInteractor;
    ExecutionContextInteractor *m_executionContext;
    DocumentsEDSignatureInteractor *m_signatureInteractor;
    InfoConnectionsModel *m_infoConnectionsModel;
    SystemModel *m_systemModel;
    GlobalRouter *m_globalRouter;
    GeoManager *m_geoManager;
    /** The copy of the chain-manager component whose chains are being walked; null when none. */
    std::unique_ptr<BaseComponentViewModel> m_activeChainManager;
    ComponentViewModels *m_componentModels;
    ComponentViewModels *m_parkedTrackModels;
    /**
     * Components whose camera was open when the sign-in ended: the camera hands its shot back to them, and they pass
     * it to the use case. Each goes at the next end of a sign-in once its camera has handed back.
     */
    ComponentViewModels m_waitingForCamera;
    QVector<bool> m_visibleComponents;
    QString m_currentQuestionTitle;
    QString m_currentQuestionDescription;
    QString m_searchString;
    QStringList m_statusFilter;
    FieldViewModelsExit m_exit;
    ComponentViewModelFactory m_factory;
};
