#pragma once

#include "EventWait.h"
#include "TestHttpServer.h"

#include "network/AuthRequestInterceptor.h"
#include "network/HeadersInterceptor.h"
#include "network/ApiRepository.h"
#include "network/JsonNetworkManager.h"
#include "network/MultiPartNetworkManager.h"
#include "network/NetworkCallbacks.h"
#include "network/RestApi.h"
#include "storage/settings/SettingsStore.h"

#include <QFile>
#include <QHttpMultiPart>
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
    NetworkFailure failure;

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
        return [this](const NetworkFailure &failed) {
            ++errors;
            message = failed.text;
            failure = failed;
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
inline bool settlesOnce(const std::function<int()> &calls, int timeoutMs = EventWait::limitMs)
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

/** The deployment settings of a platform server on 127.0.0.1; port and "IS_HTTPS" left out when not given. */
inline QByteArray backendSection(int port, const char *https)
{
    QByteArray section = "[backend]\nSERVER_URL=127.0.0.1\n";
    if (port > 0)
        section += "PORT=" + QByteArray::number(port) + "\n";
    if (https)
        section += QByteArray("IS_HTTPS=") + https + "\n";
    return section;
}

/** The whole REST client against the local server: both platform transports, RestApi and ApiRepository. */
struct RestClient
{
    PlatformTransport<JsonNetworkManager> transport;
    MultiPartNetworkManager uploads;
    std::unique_ptr<RestApi> api;
    std::unique_ptr<ApiRepository> repository;

    RestClient()
    {
        transport.settings.writeDeployment(backendSection(transport.server.port(), "false"));
        uploads.addInterceptor(&transport.auth);
        uploads.addInterceptor(&transport.headers);
        api = std::make_unique<RestApi>(&transport.manager, &uploads, transport.settings.store.get());
        repository = std::make_unique<ApiRepository>(api.get());
    }
};

/** An error callback for roads that pass a failure on and for those that pass only its words. */
struct ErrorWords
{
    int *calls;
    QString *message;

    void operator()(const QString &text) const
    {
        ++*calls;
        if (message)
            *message = text;
    }
};

/** Runs one operation and tells whether exactly one of its callbacks ran; the error text goes to message. */
inline bool settles(const std::function<void(const std::function<void()> &done, const ErrorWords &error)> &call,
                    QString *message = nullptr)
{
    int calls = 0;
    call([&] { ++calls; }, ErrorWords{&calls, message});
    return settlesOnce([&] { return calls; });
}

/** A success callback that keeps its value and then reports that it ran. */
template <typename Value>
std::function<void(const Value &)> storing(Value *target, const std::function<void()> &done)
{
    return [target, done](const Value &value) {
        *target = value;
        done();
    };
}

/** The request's query items as "key=value" joined by "&", in arrival order. */
inline QString queryText(const TestHttpServer::Request &request)
{
    QStringList pairs;
    for (const auto &item : request.queryItems)
        pairs.append(item.first + QLatin1Char('=') + item.second);
    return pairs.join(QLatin1Char('&'));
}

/** A form holding one file part; the caller hands it to the transport, which takes ownership. */
inline QHttpMultiPart *oneFileForm(const QString &name, const QString &fileName, const QByteArray &content)
{
    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(name, fileName));
    file.setBody(content);
    body->append(file);
    return body;
}
