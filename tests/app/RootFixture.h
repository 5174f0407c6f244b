#pragma once

#include "NetworkTestSupport.h"
#include "RequireWritten.h"
#include "TemporaryDataFolder.h"
#include "TestHttpServer.h"

#include "app/CompositionRoot.h"
#include "model/account/AgentData.h"
#include "model/account/AgentDataHeader.h"
#include "storage/repositories/TaskRepository.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

/**
 * The real composition root on a fresh data folder (its SQLite file migrated as the root opens it),
 * with a deployment file that points the platform server at a local HTTP server. The QML files stay
 * those of the build.
 */
class RootFixture
{
public:
    /** The conference runs on the given library (the device's own, absent here, when none is given). */
    explicit RootFixture(const VksApiFactory &conferenceLibrary = {})
        : m_previousDataDir(qgetenv("TELVARION_DATA_DIR"))
    {
        QFile::link(QString::fromLocal8Bit(m_previousDataDir) + QStringLiteral("/qml"),
                    m_installed.filePath(QStringLiteral("qml")));
        QFile config(m_installed.filePath(QStringLiteral("config.ini")));
        if (config.open(QIODevice::WriteOnly))
            config.write(backendSection(server.port(), "false"));
        config.close();
        qputenv("TELVARION_DATA_DIR", m_installed.path().toUtf8());
        root = std::make_unique<CompositionRoot>(conferenceLibrary);
    }

    ~RootFixture()
    {
        root.reset();
        qputenv("TELVARION_DATA_DIR", m_previousDataDir);
    }

    RootFixture(const RootFixture &) = delete;
    RootFixture &operator=(const RootFixture &) = delete;

    /** One task of the user's own list in the local cache. */
    void saveOwnTask(int executionId)
    {
        TaskItem task;
        task.executionId = executionId;
        task.type = QStringLiteral("my");
        QVERIFY(root->taskRepository()->saveTasks({task}));
    }

    /** Tasks of the user's own list, as the list's download stores them. */
    void saveOwnTasks(const QList<int> &executionIds)
    {
        QList<TaskItem> tasks;
        for (int id : executionIds) {
            TaskItem task;
            task.executionId = id;
            task.taskSource = QStringLiteral("OUR_TASKS");
            task.type = QStringLiteral("my");
            tasks << task;
        }
        QVERIFY(root->taskRepository()->saveTasks(tasks));
    }

    /** The inspector signed in with the token, as a start after a sign-in finds it in the settings. */
    void storeSignedInInspector(int agentId = 1, const QString &token = QStringLiteral("T0"))
    {
        AgentData agent;
        agent.id = agentId;
        agent.accountType = QStringLiteral("inspector");
        REQUIRE_WRITTEN(root->settingsStore()->setAgent(agent));
        REQUIRE_WRITTEN(root->settingsStore()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("C") + token.mid(1), token, QStringLiteral("u") + token.mid(1))));
    }

    /** The server's answers to a password sign-in of agent `id` with the token, and to the profile that follows. */
    void replySignIn(int id, const QByteArray &token)
    {
        server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/auth/sign_in"), 200,
                        QStringLiteral(R"({"id":%1,"email":"user%1@example.org","first_name":"Иван",)"
                                       R"("last_name":"Петров","account_type":"inspector","screens":[]})")
                            .arg(id)
                            .toUtf8(),
                        {{"access-token", token}, {"client", "C" + QByteArray::number(id)}, {"uid", "u"}});
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/profile"), 200,
                        QStringLiteral(R"({"id":%1,"first_name":"Иван","last_name":"Петров"})").arg(id).toUtf8());
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/profile/schema"), 200,
                        R"({"fields":[]})");
    }

    /** How many requests of this method and path the server has received. */
    int requestCount(const QString &method, const QString &path) const
    {
        return server.requests(method, path).size();
    }

    TemporaryDataFolder data;
    TestHttpServer server;

private:
    QByteArray m_previousDataDir;
    QTemporaryDir m_installed;

public:
    // Last: built on the folders above and gone before them.
    std::unique_ptr<CompositionRoot> root;
};
