#pragma once

#include "ComponentFixture.h"

#include "engine/answers/ChainManagerAnswer.h"
#include "viewmodels/components/ChainManagerComponentViewModel.h"

/**
 * Question 101 of the progress fixture with a chain manager (30) that produces chain 7, whose question
 * 70 holds a text 700 (a "subtitle" label) and a text 701 (the last label and the group-by). Text A
 * (11) before the manager is required.
 */
struct ChainManagerFixture : ComponentFixture
{
    /** With nested, question 70 also holds a chain manager (702) that produces chain 7 too. */
    explicit ChainManagerFixture(bool nested = false) { show(managerContent(nested)); }
    /** Shows the content given, made from managerContent. */
    explicit ChainManagerFixture(const ReserveData &reserve) { show(reserve); }

    static ReserveData managerContent(bool nested = false)
    {
        using namespace ExecutionFixture;
        ReserveData reserve = numbers();
        reserve.chains << chain(7);
        reserve.questions << question(70, 7);
        reserve.components << component(30, ComponentType::ChainManager, 1, 101, 8)
                           << component(700, ComponentType::InputString, 7, 70, 0)
                           << component(701, ComponentType::InputString, 7, 70, 1);
        // A required text before the manager.
        reserve.components[0].isRequired = true;
        ComponentParamsData params;
        params.executionId = 5;
        params.componentId = 30;
        params.producedChainId = 7;
        reserve.componentParams << params;
        if (nested) {
            reserve.components << component(702, ComponentType::ChainManager, 7, 70, 2);
            params.componentId = 702;
            reserve.componentParams << params;
        }
        reserve.labels << LabelData(5, 7, 0, 700, QStringLiteral("subtitle"), QString(), QString(), QString())
                       << LabelData(5, 7, 1, 701, QStringLiteral("title"), QString(), QString(), QString());
        reserve.groupBys << GroupByData(5, 7, 701, QString(), QString(), QString());
        return reserve;
    }

    ChainManagerComponentViewModel *manager()
    {
        return qobject_cast<ChainManagerComponentViewModel *>(shown(30));
    }

    /** Stores produced chains through the interactor, shows question 101 again and has the manager reload them. */
    QList<int> addChains(int count)
    {
        const ComponentIdItem managerKey = key(30);
        const QuestionPath path(VertexKey(5, 0), VertexKey(1, 0), VertexKey(101, 0));
        QList<int> positions;
        for (int i = 0; i < count; ++i)
            positions << progressInteractor.addChainManagerChain(path, managerKey, 7).value().last().answeredPosition;
        showChain(0);
        call(manager(), "updateChainAnswers");
        return positions;
    }

    /** The (chain, position) the list shows now. */
    QPair<int, int> openChain()
    {
        const ComponentIdItem &shownKey = at(0)->componentItem().key;
        return qMakePair(shownKey.chainId, shownKey.answeredPosition);
    }

    static ProducedChainItem item(int position, const boost::optional<QString> &group, const QString &label)
    {
        QList<ProducedChainGroupBy> groups;
        if (group)
            groups << ProducedChainGroupBy(701, QString(), *group, QString());
        return ProducedChainItem(7, position, 5, {ProducedChainLabel(701, QString(), label, QString(), "title")},
                                 groups, true, true, QString(), QString(), QString(), QString());
    }

    /** A manager not marked required over hand-made produced chains. */
    std::unique_ptr<BaseComponentViewModel> withChains(const QList<ProducedChainItem> &chains)
    {
        ComponentItem copy = shown(30)->componentItem();
        copy.isRequired = false;
        copy.answer = QSharedPointer<Answer>(new ChainManagerAnswer(7, chains));
        return create(copy);
    }
};
