#pragma once

#include "MetaCall.h"
#include "ProgressFixture.h"

#include "api/activities/ServerActivityEventsData.h"
#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelMakers.h"

#include <QSqlQuery>
#include <QStringList>

/** Calls the view model's method by name, as a page does. */
inline QVariant call(QObject *object, const char *name, const QVariantList &arguments = {})
{
    return MetaCall::invoke(object, name, arguments);
}

/**
 * The execution screen's components list with the real kinds of the factory over execution 5 of
 * the progress fixture; question 101 also holds an integer (16) and a decimal (17) component.
 */
struct ComponentFixture : ProgressFixture
{
    ComponentFixture() { addComponentViewModelMakers(components.factory()); }

    static ReserveData numbers()
    {
        using namespace ExecutionFixture;
        ReserveData reserve = content();
        reserve.components << component(16, ComponentType::InputInt, 1, 101, 6)
                           << component(17, ComponentType::InputFloat, 1, 101, 7);
        return reserve;
    }

    /** Opens execution 5 and shows its first chain. */
    void show(const ReserveData &reserve = numbers())
    {
        openTask(QStringLiteral("my"), reserve);
        showChain(0);
    }

    /** The shown view model of the component of question 101; null when it is not shown. */
    BaseComponentViewModel *shown(int componentId)
    {
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            if (at(i)->componentItem().key.componentId == componentId)
                return at(i);
        }
        return nullptr;
    }

    /** The stored answer row of the component of chain 1. */
    AnsweredComponentData stored(int componentId)
    {
        return storage()->getAnsweredComponent(5, 1, 0, componentId).value(0);
    }

    /** Types the text into the page's field and saves, as the page does. */
    static void typeAndSave(QObject *viewModel, const QString &text)
    {
        viewModel->setProperty("answerLiveData", text);
        call(viewModel, "save");
    }

    /** An activity task "KEY" of appeal "ap-1" stored, as the activity list stores its steps. */
    void storeActivityTask()
    {
        const ServerEventTaskData task(QStringLiteral("KEY"), QStringLiteral("k-KEY"), 100, boost::none,
                                       QStringLiteral("e1"), boost::none, boost::none, QStringLiteral("Step"),
                                       QStringLiteral("form"), boost::none, false, false, false);
        ServerActivityEventsData steps(ServerSubserviceProcessData(QStringLiteral("s"), QStringLiteral("g"),
                                                                   QStringLiteral("p"), QStringLiteral("ap-1"), {},
                                                                   {task}),
                                       ServerEventData());
        QVERIFY(facade->database.taskDao()->saveActivityEvents(3, QStringLiteral("ap-1"), steps));
    }

    /** Makes the open execution look like an activity execution of the check list "KEY", or not. */
    void setActivityExecution(bool isActivity)
    {
        if (isActivity) {
            progress.state()->vaskReserveData = VaskReserveData();
            progress.state()->vaskReserveData->guid = QStringLiteral("KEY@@list");
        } else {
            progress.state()->vaskReserveData = boost::none;
        }
    }

    /** A new view model of the kind of the record, for a record the list does not show. */
    std::unique_ptr<BaseComponentViewModel> create(const ComponentItem &item)
    {
        const ComponentIdItem &key = item.key;
        return std::unique_ptr<BaseComponentViewModel>(components.factory().create(
            item, QuestionPath(VertexKey(key.executionId, 0), VertexKey(key.chainId, key.answeredPosition),
                               VertexKey(key.questionId, key.answeredPosition))));
    }

    static int taskStateRows(int executionId)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM TaskState WHERE executionId = :id"));
        query.bindValue(QStringLiteral(":id"), executionId);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }
};

/** The names of the recorded signals in the order they were emitted. */
struct SignalOrder
{
    QStringList names;
    QObject context;

    /** Records nothing until told what to record. */
    SignalOrder() = default;

    /** Records the four signals of an editable component. */
    explicit SignalOrder(BaseEditComponentViewModel *viewModel)
    {
        record(viewModel, &BaseComponentViewModel::stateChanged, QStringLiteral("stateChanged"));
        record(viewModel, &BaseEditComponentViewModel::isEditingChanged, QStringLiteral("isEditingChanged"));
        record(viewModel, &BaseComponentViewModel::showErrorLiveDataChanged, QStringLiteral("showErrorLiveDataChanged"));
        record(viewModel, &BaseComponentViewModel::saved, QStringLiteral("saved"));
    }

    template <typename Sender, typename Signal>
    void record(Sender *sender, Signal signal, const QString &name)
    {
        QObject::connect(sender, signal, &context, [this, name] { names << name; });
    }

    /** The last count names. */
    QStringList last(int count) const { return names.mid(names.size() - count); }
};
