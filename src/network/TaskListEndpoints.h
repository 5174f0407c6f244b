#pragma once

#include "network/RestApi.h"

class RestSender;

/** The task list and its filters, address search, the daily track and the video-conference logs. */
class TaskListEndpoints
{
public:
    template <typename... Values>
    using Success = RestApi::Success<Values...>;
    template <typename Value>
    using HandedOver = RestApi::HandedOver<Value>;

    explicit TaskListEndpoints(RestSender &sender);

    void launchFiltersRequest(const Success<TaskFiltersData> &success, const ErrorCallback &error);
    /** The set is written at once; it may go away as soon as the call returns. */
    void launchLocationsRequest(const OutgoingTaskFilters &filters, const Success<LocationsData> &success,
                                const ErrorCallback &error);
    void launchTaskRequest(int executionId, const Success<TaskData> &success, const ErrorCallback &error);
    /**
     * The three values are not sent, and only the reply's shape is read: a list of events gives one
     * record of two empty lists, any other reply the error of a list that did not come.
     */
    void launchGetMyEventsRequest(int, const QString &, const QString &,
                                  const Success<QList<ServerPlanningEventsResponse>> &success,
                                  const ErrorCallback &error);

    void getAddresses(const QString &search, const Success<QVector<ServerAddressResponse>> &success,
                      const ErrorCallback &error);
    /** Searches `search` within the address part named by `part`. */
    void getAddressesByComponent(const QString &search, const QString &part,
                                 const Success<QVector<ServerAddressResponse>> &success, const ErrorCallback &error);
    void sendDailyTrack(const DailyTrackGeoJsonRequest &track, const std::function<void()> &success,
                        const ErrorCallback &error);
    /** A refusal of the server is no failure: success receives a text for either outcome. */
    void sendVksLogRequest(const QString &roomId, const QJsonObject &log, const Success<QString> &success,
                           const ErrorCallback &error);
    void sendVksVideoRecordEmail(const QString &roomId, const QString &email, const Success<QString> &success,
                                 const ErrorCallback &error);

private:
    RestSender &m_sender;
};
