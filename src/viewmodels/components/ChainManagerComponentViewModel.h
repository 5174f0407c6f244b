#pragma once

#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include "model/content/produced/ProducedChainItem.h"
#include "model/structure/QuestionData.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <boost/optional.hpp>

class ChainManagerAnswer;

/**
 * The copies (produced chains) of a template chain that a chain-manager component made: grouped by
 * their first group-by text, searched, filtered by state word, added, deleted, opened, stepped through
 * and cleared. Indexes from the page address a chain as (group, chain); group -1 is the chains
 * without group.
 */
class ChainManagerComponentViewModel : public BaseComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(int chainSize READ chainSize NOTIFY chainSizeChanged)
    Q_PROPERTY(int groupsSize READ groupsSize NOTIFY groupsSizeChanged)
    Q_PROPERTY(int withoutGroupSize READ withoutGroupSize NOTIFY withoutGroupChanged)

public:
    ChainManagerComponentViewModel(const ComponentItem &item, const QuestionPath &path, int producedChainId,
                                   const QList<ProducedChainItem> &producedChains, TaskProgressInteractor *interactor,
                                   TaskStateManager *taskStateManager, ComponentsViewModel *componentsViewModel);
    /** The snapshot the components list walks while a produced chain is open. */
    explicit ChainManagerComponentViewModel(const ChainManagerComponentViewModel *other);

    /** The factory's maker: the template chain and chains of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    int chainSize() const { return m_chains.size(); }
    int groupsSize() const { return m_groups.size(); }
    int withoutGroupSize() const { return m_withoutGroup.size(); }

    Q_INVOKABLE QString getGroupTitle(int groupIndex) const;
    Q_INVOKABLE int chainsInGroupSize(int groupIndex) const;
    Q_INVOKABLE QString chainLabel(int groupIndex, int chainIndex) const;
    Q_INVOKABLE QString chainColor(int groupIndex, int chainIndex) const;
    Q_INVOKABLE QString stateIcon(int index) const;
    Q_INVOKABLE QString stateBackgroundColor(int index) const;
    Q_INVOKABLE int chainStateTotal(int groupIndex, int chainIndex) const;
    Q_INVOKABLE int chainStateDone(int groupIndex, int chainIndex) const;
    Q_INVOKABLE int chainStateRequired(int groupIndex, int chainIndex) const;
    Q_INVOKABLE int chainStateRequiredDoneCount(int groupIndex, int chainIndex) const;
    Q_INVOKABLE QString chainCounter() const;
    Q_INVOKABLE bool isFixedSize() const { return m_componentItem.fixedSize; }
    Q_INVOKABLE void setSearchString(const QString &searchText);
    Q_INVOKABLE QString searchFilter() const { return m_searchString; }
    /** Adds the state word when absent, else removes it. */
    Q_INVOKABLE void updateFilter(const QString &filter);
    /** Drops the state words; the search text stays. */
    Q_INVOKABLE void resetFilters();

    Q_INVOKABLE void setGroupAndChainIndexes(int groupIndex, int chainIndex);
    Q_INVOKABLE void onChainClicked(int groupIndex, int chainIndex);
    Q_INVOKABLE void onGoNext();
    Q_INVOKABLE void onGoBack();
    Q_INVOKABLE bool canGoNext() const;
    Q_INVOKABLE bool canGoBack() const;
    /** Stores a new produced chain and opens it. */
    Q_INVOKABLE void onClickedAdd();
    Q_INVOKABLE void onClickedDelete(int groupIndex, int chainIndex);
    /** Reloads the produced chains from storage. */
    Q_INVOKABLE void updateChainAnswers();

    bool isRequired() const override;
    bool isSavedValid() const override { return true; }
    /** Empties the editable answers of every produced chain; the chains stay. */
    [[nodiscard]] bool clearComponentItem() override;

    /**
     * Adds this manager's chains to total and its done chains to done, for the execution (or the
     * server execution id); false for another execution or without chains.
     */
    bool calculateChainSize(int executionId, int *total, int *done, bool *lastChainDone, const QString &sExecutionId);

signals:
    void backgroundColorChanged();
    void iconChanged();
    void elementsChanged();
    void chainSizeChanged();
    void groupsSizeChanged();
    void withoutGroupChanged();

protected:
    /** A new record may name another execution: the template chain's questions are read again. */
    void takeComponentItem(const ComponentItem &item) override;

private:
    /** The list stores what its fields show before a chain opens; false when the page stays (or this went). */
    bool storeBeforeLeaving();
    void rebuildGroups();
    void applyFilters();
    /** The chain at (group, chain) of the filtered lists; false, with a warning, when there is none. */
    bool chainAt(int groupIndex, int chainIndex, ProducedChainItem *item) const;
    bool hasChainInGroup(int groupIndex, int chainIndex) const;
    VertexState chainState(int groupIndex, int chainIndex) const;
    /** The template chain's last question, read from storage once until the chains change. */
    const boost::optional<QuestionData> &lastChainQuestion() const;
    QString chainStateName(int groupIndex, int chainIndex) const;
    ChainManagerAnswer *chainManagerAnswer() const;
    void setProducedChains(const QList<ProducedChainItem> &list);
    int doneChainsCount(bool *lastChainDone) const;
    void openChain(const ProducedChainItem &item);
    /** Empties every editable component of the chain instance; false once one of them was not stored. */
    [[nodiscard]] bool clearProducedChain(const ProducedChainItem &item);

    TaskProgressInteractor *m_progressInteractor;
    TaskStateManager *m_stateManager;
    QList<ProducedChainItem> m_chains;
    QMap<QString, QList<ProducedChainItem>> m_groups;
    QList<ProducedChainItem> m_withoutGroup;
    QStringList m_stateFilters;
    int m_producedChainId;
    int m_groupIndex = -1;
    int m_chainIndex = -1;
    QString m_searchString;
    /** Set once read; the list asks for chain states several times per row and redraw. */
    mutable boost::optional<boost::optional<QuestionData>> m_lastChainQuestion;
};
