#pragma once

#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/entities/VaskEntityValueData.h"

#include <QList>
#include <QString>
#include <QVector>

#include <cstdint>
#include <map>
#include <utility>

class LocalStorage;
class VKSInteractor;

/** The values each component offers in a conference, read once, and the notice an answer the peer set raises. */
class ComponentValues
{
public:
    ComponentValues(VKSInteractor *interactor, LocalStorage *storage);

    /** The values the component offers, by their ids. */
    QVector<qint64> offeredIds(int executionId, int componentId);
    /** Reads the values of the components not cached yet, in one query. */
    void cacheEntityValues(int executionId, const QList<int> &componentIds);
    void notifyAnswer(const AnsweredComponentData &stored, std::int64_t answer);
    /** The entity values may have changed since the last conference. */
    void clear() { m_entityValues.clear(); }

private:
    const QList<VaskEntityValueData> &entityValuesOf(int executionId, int componentId);
    QString notificationTitle(const AnsweredComponentData &stored, int labelPosition) const;
    QString answerColor(const AnsweredComponentData &stored, std::int64_t answer) const;

    VKSInteractor *m_interactor;
    LocalStorage *m_storage;
    /** Selectable values by execution and component: each component has values of its own. */
    std::map<std::pair<int, int>, QList<VaskEntityValueData>> m_entityValues;
};
