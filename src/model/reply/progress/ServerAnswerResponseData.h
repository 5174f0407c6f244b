#pragma once

#include <QJsonObject>

/** The server's reply to a sending of answers, backups or submission answers. */
struct ServerAnswerResponseData
{
    bool success = false;

    ServerAnswerResponseData() = default;
    explicit ServerAnswerResponseData(bool success) : success(success) {}

    /** Only the JSON value true counts as success; 1 or "true" do not. */
    static ServerAnswerResponseData fromJson(const QJsonObject &json);

    bool isSuccess() const { return success; }
};
