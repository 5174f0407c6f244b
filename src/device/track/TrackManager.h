#pragma once

#include "business/task_progress/graph/ITrackSubscriptions.h"
#include "device/track/IGeoTrackModel.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QMap>
#include <utility>

/** Hands every new position to the track components and the free-standing track models recording. */
class TrackManager : public ITrackSubscriptions
{
public:
    TrackManager() = default;

    void subscribeComponent(const ComponentIdItem &key, IGeoTrackModel *model);
    void unsubscribeComponent(const ComponentIdItem &key);
    /** Unsubscribes the key only while this model is its subscriber (a newer one may have taken the key). */
    void unsubscribeComponent(const ComponentIdItem &key, const IGeoTrackModel *model);
    void unsubscribeAllComponents();
    bool isSubscribed(const ComponentIdItem &key) const override;

    /** The id to unsubscribe with, or -1 when the model is already subscribed. */
    int subscribeTrackModel(IGeoTrackModel *model);
    void unsubscribeTrackModel(int id);
    void unsubscribeAll();
    bool hasTrackModel(int id) const;

    void addPoint(const std::pair<double, double> &position, double accuracy);

private:
    int subscriberCount() const { return m_trackModels.size() + m_components.size(); }

    QMap<ComponentIdItem, IGeoTrackModel *> m_components;
    QMap<int, IGeoTrackModel *> m_trackModels;
    int m_lastTrackModelId = 0;
};
