#pragma once

#include "TestHttpServer.h"

#include "network/AuthRequestInterceptor.h"
#include "network/HeadersInterceptor.h"
#include "network/NetworkCallbacks.h"
#include "storage/settings/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <memory>

/** What one request handed to its callbacks. */
struct JsonOutcome
{
    int successes = 0;
    int errors = 0;
    QJsonObject object;
    RawHeaderPairs headers;
    QString message;

    int calls() const { return successes + errors; }

    JsonSuccessCallback onSuccess()
    {
        return [this](const QJsonObject &reply, const RawHeaderPairs &replyHeaders) {
            ++successes;
            object = reply;
            headers = replyHeaders;
        };
    }
    ErrorCallback onError()
    {
        return [this](const QString &text) {
            ++errors;
            message = text;
        };
    }
};

/** A settings store on two INI files of a temporary folder. */
struct TemporarySettings
{
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(
        dir.filePath(QStringLiteral("user.ini")), dir.filePath(QStringLiteral("deployment.ini")));

    /** Writes the deployment file whole. */
    void writeDeployment(const QByteArray &content)
    {
        QFile file(dir.filePath(QStringLiteral("deployment.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
};

/** Waits for the first callback, then a little longer, and tells whether exactly one call came. */
inline bool settlesOnce(const std::function<int()> &calls, int timeoutMs = 5000)
{
    if (!QTest::qWaitFor([&] { return calls() > 0; }, timeoutMs))
        return false;
    QTest::qWait(50);
    return calls() == 1;
}

inline bool settlesOnce(const JsonOutcome &outcome)
{
    return settlesOnce([&] { return outcome.calls(); });
}

/** A local server and a transport with the platform server's interceptors on temporary settings. */
template <typename Manager>
struct PlatformTransport
{
    TestHttpServer server;
    TemporarySettings settings;
    AuthRequestInterceptor auth{settings.store.get()};
    HeadersInterceptor headers{settings.store.get()};
    Manager manager;

    PlatformTransport()
    {
        manager.addInterceptor(&auth);
        manager.addInterceptor(&headers);
    }
};
