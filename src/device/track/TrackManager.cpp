/*
 * Keeps two registries of track models, one by component key and one by numeric id, and passes
 * each new position to both. Only plain pointers are stored and nothing here deletes a model, so a
 * model must unsubscribe before it is destroyed. Removing a single subscriber does not notify it,
 * while the bulk removals call onUpdateDisabled on the models first.
 */
#include "TrackManager.h"

#include <QDateTime>
#include <QDebug>

void TrackManager::subscribeComponent(const ComponentIdItem &key, IGeoTrackModel *model)
{
    // insert replaces the model already held under this key, without telling the old one.
    m_components.insert(key, model);
    qInfo() << "View models subscribed:" << subscriberCount();
}

void TrackManager::unsubscribeComponent(const ComponentIdItem &key)
{
    m_components.remove(key);
    qInfo() << "Component track view model unsubscribe from TrackManager. Subscribers count:" << subscriberCount();
}

void TrackManager::unsubscribeComponent(const ComponentIdItem &key, const IGeoTrackModel *model)
{
    const auto subscriber = m_components.constFind(key);
    if (subscriber != m_components.constEnd() && subscriber.value() == model)
        unsubscribeComponent(key);
}

namespace {
template <typename Key>
void disableAndClear(QMap<Key, IGeoTrackModel *> &subscribers)
{
    // values() returns a copy, so a model that unsubscribes itself inside onUpdateDisabled does
    // not disturb this loop.
    const auto models = subscribers.values();
    for (IGeoTrackModel *model : models)
        model->onUpdateDisabled();
    subscribers.clear();
}
} // namespace

void TrackManager::unsubscribeAllComponents()
{
    disableAndClear(m_components);
    qInfo() << "All component track models are unsubscribe from TrackManager.";
}

bool TrackManager::isSubscribed(const ComponentIdItem &key) const
{
    return m_components.contains(key);
}

int TrackManager::subscribeTrackModel(IGeoTrackModel *model)
{
    for (IGeoTrackModel *subscribed : qAsConst(m_trackModels)) {
        if (subscribed == model)
            return -1;
    }
    // A counter gives distinct ids and never -1.
    const int id = ++m_lastTrackModelId;
    m_trackModels.insert(id, model);
    qInfo() << "View models subscribed:" << subscriberCount();
    return id;
}

void TrackManager::unsubscribeTrackModel(int id)
{
    m_trackModels.remove(id);
    qInfo() << "Track model unsubscribe from TrackManager. Subscribers count:" << subscriberCount();
}

void TrackManager::unsubscribeAll()
{
    disableAndClear(m_components);
    disableAndClear(m_trackModels);
    qInfo() << "All models are unsubscribe from TrackManager.";
}

bool TrackManager::hasTrackModel(int id) const
{
    return m_trackModels.contains(id);
}

void TrackManager::addPoint(const std::pair<double, double> &position, double accuracy)
{
    // One point is built for all subscribers, so they share the same time, in whole seconds since
    // the epoch.
    const TrackPoint point(0, ComponentIdItem(), position.first, position.second,
                           QDateTime::currentMSecsSinceEpoch() / 1000, 0, float(accuracy), false);
    // Keys are taken first: a subscriber may subscribe or unsubscribe while it takes the point.
    const auto keys = m_components.keys();
    for (const ComponentIdItem &key : keys) {
        // The lookup gives null for a key removed since the list was taken, and that subscriber is
        // skipped.
        if (IGeoTrackModel *model = m_components.value(key))
            model->addPoint(point);
    }
    // These ids are read after the components have run, so a track model subscribed by one of them
    // still gets this point.
    const auto ids = m_trackModels.keys();
    for (int id : ids) {
        if (IGeoTrackModel *model = m_trackModels.value(id))
            model->addPoint(point);
    }
}
