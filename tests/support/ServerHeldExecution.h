#pragma once

#include "TestHttpServer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <mutex>

/**
 * The server's copy of an own task's execution, as a server that keeps what it took holds it: it gives the content
 * with the answers of the latest send it took (the latest send stands) as its selected chains, when the execution is
 * fetched and when it is assigned, and accepts every answers send. serve() puts the copy held now on the loopback
 * server; takeLastSend() takes the last send it received, as the real server does, completed when it came; take()
 * stands for a send of another phone of the account, or a change made on the server, in the same form, a minute
 * after anything it took before. It gives each answer back with the uuid and times the send gave it, files as it names
 * them, and a chain manager's instances inside the manager's answer, numbered by their order in the send from 1.
 * completedList() is its list of completed tasks, naming when it took the latest, and taskRecord() the task as it
 * gives it alone.
 * Every time it names is the server's own clock (TestHttpServer::setClockOffset), as its replies' Date.
 */
class ServerHeldExecution
{
public:
    ServerHeldExecution(TestHttpServer &server, const QByteArray &content)
        : m_server(server)
        , m_content(QJsonDocument::fromJson(content).object())
        , m_executionId(m_content.value(QStringLiteral("execution")).toObject().value(QStringLiteral("id")).toInt())
    {
        m_server.setReply(QStringLiteral("POST"), answersPath(), 200, "{\"success\":true}");
        serve();
    }

    QString contentPath() const { return QStringLiteral("/api/v1/executions/%1/questions").arg(m_executionId); }
    QString assignPath() const { return QStringLiteral("/api/v1/actor/executions/%1/assign").arg(m_executionId); }
    QString answersPath() const { return QStringLiteral("/api/v1/executions/%1/answers").arg(m_executionId); }

    /**
     * The answers of a send of another phone (its "question_chains") become what the server holds, and what it gives
     * from now on; completed `after` seconds after the latest it took, and after now by the server's clock.
     */
    void take(const QJsonObject &answersBody, qint64 after = 60)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        takeAt(answersBody, qMax(m_server.now(), m_latest) + after);
    }

    /**
     * As take, completed at the second given by the server's clock: another phone's send taken in the very second the
     * server took one of this phone's.
     */
    void takeAtSecond(const QJsonObject &answersBody, qint64 at)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        takeAt(answersBody, at);
    }

    /** The server's clock runs this many seconds ahead of the phone's (behind when negative). */
    void setClockOffset(qint64 seconds) { m_server.setClockOffset(seconds); }

    /** Where the server gives the file of its id from: the loopback server, which holds no file there until served. */
    QString filePath(int serverId) const { return QStringLiteral("/files/%1.jpg").arg(serverId); }
    QString fileUrl(int serverId) const { return m_server.url(filePath(serverId)); }

    /** The loopback server gives the bytes at the address it names the file of the id with, as the real server does. */
    void serveFile(int serverId, const QByteArray &bytes)
    {
        m_server.setReply(QStringLiteral("GET"), filePath(serverId), 200, bytes);
    }

    /** The send with the component's answer replaced. */
    static QJsonObject withAnswer(const QJsonObject &answersBody, int componentId, const QJsonValue &answer)
    {
        return withField(answersBody, componentId, QStringLiteral("answer"), answer);
    }

    /** The send with a field of the component's (its answer, its end time) replaced. */
    static QJsonObject withField(const QJsonObject &answersBody, int componentId, const QString &key,
                                 const QJsonValue &value)
    {
        QJsonArray chains = answersBody.value(QStringLiteral("question_chains")).toArray();
        for (int c = 0; c < chains.size(); ++c) {
            QJsonObject chain = chains.at(c).toObject();
            QJsonArray questions = chain.value(QStringLiteral("questions")).toArray();
            for (int q = 0; q < questions.size(); ++q) {
                QJsonObject question = questions.at(q).toObject();
                QJsonArray components = question.value(QStringLiteral("question_components")).toArray();
                for (int i = 0; i < components.size(); ++i) {
                    QJsonObject component = components.at(i).toObject();
                    if (component.value(QStringLiteral("id")).toInt() != componentId)
                        continue;
                    component.insert(key, value);
                    components.replace(i, component);
                }
                question.insert(QStringLiteral("question_components"), components);
                questions.replace(q, question);
            }
            chain.insert(QStringLiteral("questions"), questions);
            chains.replace(c, chain);
        }
        QJsonObject body = answersBody;
        body.insert(QStringLiteral("question_chains"), chains);
        return body;
    }

    /** When the server took what it holds; 0 when it took nothing. */
    qint64 completedAt() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_completedAt;
    }

    /** The server's list of completed tasks: the task, completed when it took what it holds. */
    QByteArray completedList() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return QStringLiteral(R"({"executions_assigned":[{"coord":[56.0,38.0],"tasks":[{"execution_id":%1,)"
                              R"("name":"Проверка","completed_at":%2}]}]})")
            .arg(m_executionId)
            .arg(m_completedAt)
            .toUtf8();
    }

    /** The execution's status as the server gives it with the content ("in_progress": taken on another phone). */
    void setStatus(const QString &status)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        QJsonObject execution = m_content.value(QStringLiteral("execution")).toObject();
        execution.insert(QStringLiteral("status"), status);
        m_content.insert(QStringLiteral("execution"), execution);
        serve();
    }

    /** The server's content changes (a question or a component taken out): what it gives from now on. */
    void setContent(const QByteArray &content)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_content = QJsonDocument::fromJson(content).object();
        serve();
    }

    /**
     * From now on every answers send the server accepts (a 200) is taken as it answers it, as the real server does;
     * taken runs after each, on the server's thread.
     */
    void takeEveryAcceptedSend(const std::function<void()> &taken = {})
    {
        m_server.setOnReply(QStringLiteral("POST"), answersPath(),
                            [this, taken](const TestHttpServer::Request &send, int status) {
                                if (status != 200)
                                    return;
                                takeAt(QJsonDocument::fromJson(send.body).object(), send.receivedAt);
                                if (taken)
                                    taken();
                            });
        m_takesEverySend = true;
    }

    ~ServerHeldExecution()
    {
        if (m_takesEverySend)
            m_server.setOnReply(QStringLiteral("POST"), answersPath(), {});
    }

    /** The answers body of the last send received, taken as the server takes it; false when none came. */
    bool takeLastSend()
    {
        return takeSend(m_server.requests(QStringLiteral("POST"), answersPath()).size() - 1);
    }

    /** The answers body of the send received at the index (the first is 0), taken as the server takes it. */
    bool takeSend(int index)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const QList<TestHttpServer::Request> sends = m_server.requests(QStringLiteral("POST"), answersPath());
        if (index < 0 || index >= sends.size())
            return false;
        takeAt(QJsonDocument::fromJson(sends.at(index).body).object(), sends.at(index).receivedAt);
        return true;
    }

    /** The uuid, start and end time a send of sendOf gives the component. */
    static QString uuidOf(int componentId) { return QStringLiteral("server-%1").arg(componentId); }
    static qint64 startTimeOf(int componentId) { return 1765000000 + componentId; }
    static qint64 endTimeOf(int componentId) { return 1765000500 + componentId; }

    /**
     * A send of texts by component id, in the form the phone sends them: chain, question and component ids, and
     * each component's uuid and times.
     */
    QJsonObject sendOf(const QHash<int, QString> &texts) const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        QJsonArray chains;
        for (const QJsonValue &chainValue : m_content.value(QStringLiteral("question_chains")).toArray()) {
            const QJsonObject chain = chainValue.toObject();
            QJsonArray questions;
            for (const QJsonValue &questionValue : chain.value(QStringLiteral("questions")).toArray()) {
                const QJsonObject question = questionValue.toObject();
                QJsonArray components;
                for (const QJsonValue &componentValue : question.value(QStringLiteral("question_components")).toArray()) {
                    const int id = componentValue.toObject().value(QStringLiteral("id")).toInt();
                    components.append(QJsonObject{
                        {QStringLiteral("id"), id},
                        {QStringLiteral("uuid"), uuidOf(id)},
                        {QStringLiteral("start_time"), startTimeOf(id)},
                        {QStringLiteral("end_time"), endTimeOf(id)},
                        {QStringLiteral("answer"), texts.contains(id) ? QJsonValue(texts.value(id)) : QJsonValue()}});
                }
                questions.append(QJsonObject{{QStringLiteral("id"), question.value(QStringLiteral("id"))},
                                             {QStringLiteral("question_components"), components}});
            }
            chains.append(QJsonObject{{QStringLiteral("id"), chain.value(QStringLiteral("id"))},
                                      {QStringLiteral("questions"), questions}});
        }
        return QJsonObject{{QStringLiteral("question_chains"), chains}};
    }

    /** The content with the answers held now, as the server gives it. */
    QByteArray reply() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        QJsonObject content = m_content;
        content.insert(QStringLiteral("selected_chains"), selectedChains());
        return QJsonDocument(content).toJson(QJsonDocument::Compact);
    }

    /** Where the server gives the task of the execution, as its card and the queue ask for it. */
    QString taskPath() const { return QStringLiteral("/api/v1/actor/executions/%1").arg(m_executionId); }

    /** The task as the server gives it: completed when it took what it holds, never when it took nothing. */
    QByteArray taskRecord() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        QJsonObject task{{QStringLiteral("execution_id"), m_executionId}, {QStringLiteral("name"), QStringLiteral("Проверка")}};
        if (m_completedAt > 0)
            task.insert(QStringLiteral("completed_at"), m_completedAt);
        return QJsonDocument(task).toJson(QJsonDocument::Compact);
    }

    void serve()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_server.setReply(QStringLiteral("GET"), contentPath(), 200, reply());
        m_server.setReply(QStringLiteral("PUT"), assignPath(), 200, reply());
        m_server.setReply(QStringLiteral("GET"), taskPath(), 200, taskRecord());
    }

    /** The answer the send gives the component; undefined when it does not send it. */
    static QJsonValue answerIn(const QJsonObject &answersBody, int componentId)
    {
        return componentIn(answersBody, componentId).value(QStringLiteral("answer"));
    }

    /** The component as the send gives it; empty when it does not send it. */
    static QJsonObject componentIn(const QJsonObject &answersBody, int componentId)
    {
        for (const QJsonValue &chain : answersBody.value(QStringLiteral("question_chains")).toArray()) {
            for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
                for (const QJsonValue &component :
                     question.toObject().value(QStringLiteral("question_components")).toArray()) {
                    if (component.toObject().value(QStringLiteral("id")).toInt() == componentId)
                        return component.toObject();
                }
            }
        }
        return QJsonObject();
    }

private:
    void takeAt(const QJsonObject &answersBody, qint64 at)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_held = answersBody.value(QStringLiteral("question_chains")).toArray();
        m_completedAt = at;
        m_latest = qMax(m_latest, at);
        serve();
    }

    /** A file answer (the server's ids of its files) as the server gives it back: each file with its address. */
    QJsonValue filesNamed(const QString &type, const QJsonValue &answer) const
    {
        static const QStringList fileTypes{QStringLiteral("gallery"), QStringLiteral("photo"), QStringLiteral("audio"),
                                           QStringLiteral("video"), QStringLiteral("file")};
        if (!fileTypes.contains(type) || !answer.isArray())
            return answer;
        QJsonArray files;
        for (const QJsonValue &id : answer.toArray())
            files.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("url"), fileUrl(id.toInt())}});
        return files;
    }

    /** The content's type of a component; empty when the content lacks it. */
    QString typeOf(int componentId) const
    {
        for (const QJsonValue &chain : m_content.value(QStringLiteral("question_chains")).toArray()) {
            for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
                for (const QJsonValue &component :
                     question.toObject().value(QStringLiteral("question_components")).toArray()) {
                    if (component.toObject().value(QStringLiteral("id")).toInt() == componentId)
                        return component.toObject().value(QStringLiteral("type")).toString();
                }
            }
        }
        return QString();
    }

    /** Each chain of the send held, at its place among the chain's instances; components without an answer left out. */
    QJsonArray selectedChains() const
    {
        QJsonArray chains;
        QHash<int, int> instances;
        for (const QJsonValue &chainValue : m_held) {
            const QJsonObject chain = chainValue.toObject();
            const int chainId = chain.value(QStringLiteral("id")).toInt();
            const QJsonArray questions = questionsHeld(chain);
            const int position = instances.value(chainId, 0);
            instances.insert(chainId, position + 1);
            if (questions.isEmpty())
                continue;
            chains.append(chainHeld(chainId, position, questions));
        }
        return chains;
    }

    QJsonObject chainHeld(int chainId, int position, const QJsonArray &questions) const
    {
        return QJsonObject{{QStringLiteral("id"), chainId},
                           {QStringLiteral("selected_chain_id"), chainId},
                           {QStringLiteral("position"), position},
                           {QStringLiteral("execution_id"), m_executionId},
                           {QStringLiteral("name"), QString()},
                           {QStringLiteral("questions"), questions}};
    }

    /** The questions of a chain of the send as held: components without an answer left out. */
    QJsonArray questionsHeld(const QJsonObject &chain) const
    {
        QJsonArray questions;
        for (const QJsonValue &questionValue : chain.value(QStringLiteral("questions")).toArray()) {
            const QJsonObject question = questionValue.toObject();
            QJsonArray components;
            for (const QJsonValue &componentValue : question.value(QStringLiteral("question_components")).toArray()) {
                const QJsonObject component = componentValue.toObject();
                const QJsonValue answer = component.value(QStringLiteral("answer"));
                if (answer.isNull() || answer.isUndefined())
                    continue;
                const int id = component.value(QStringLiteral("id")).toInt();
                // What the send said of the answer comes back with it; files as the server names them.
                components.append(QJsonObject{{QStringLiteral("id"), id},
                                              {QStringLiteral("type"), typeOf(id)},
                                              {QStringLiteral("uuid"), component.value(QStringLiteral("uuid"))},
                                              {QStringLiteral("start_time"), component.value(QStringLiteral("start_time"))},
                                              {QStringLiteral("end_time"), component.value(QStringLiteral("end_time"))},
                                              {QStringLiteral("answer"), answerHeld(typeOf(id), answer)}});
            }
            if (!components.isEmpty())
                questions.append(QJsonObject{{QStringLiteral("id"), question.value(QStringLiteral("id"))},
                                             {QStringLiteral("question_components"), components}});
        }
        return questions;
    }

    /**
     * An answer as the server gives it back: files with their addresses, and a chain manager's instances inside its
     * answer, each numbered by its order in the send from 1 (the send gives them no place), as the server numbers
     * them. An instance without an answer stays, empty, at its number.
     */
    QJsonValue answerHeld(const QString &type, const QJsonValue &answer) const
    {
        if (type != QLatin1String("chain_manager") || !answer.isObject())
            return filesNamed(type, answer);
        QJsonArray instances;
        int number = 0;
        for (const QJsonValue &instance : answer.toObject().value(QStringLiteral("question_chains")).toArray()) {
            const QJsonObject chain = instance.toObject();
            instances.append(chainHeld(chain.value(QStringLiteral("id")).toInt(), ++number, questionsHeld(chain)));
        }
        return QJsonObject{{QStringLiteral("question_chains"), instances}};
    }

    TestHttpServer &m_server;
    QJsonObject m_content;
    int m_executionId = 0;
    QJsonArray m_held;
    qint64 m_completedAt = 0;
    qint64 m_latest = 0;
    bool m_takesEverySend = false;
    mutable std::recursive_mutex m_mutex;
};
