#pragma once

#include <boost/optional.hpp>

#include <QJsonObject>
#include <QtGlobal>

/** The server's reply to a sending of answers, backups or submission answers. */
struct ServerAnswerResponseData
{
    bool success = false;
    /**
     * When the server answered, by its own clock (the reply's Date), in seconds since the epoch; none when the
     * reply named no readable time. Not in the body: the transport fills it in.
     */
    boost::optional<qint64> serverTime;

    ServerAnswerResponseData() = default;
    explicit ServerAnswerResponseData(bool success) : success(success) {}

    /** Only the JSON value true counts as success; 1 or "true" do not. */
    static ServerAnswerResponseData fromJson(const QJsonObject &json);

    bool isSuccess() const { return success; }
};
