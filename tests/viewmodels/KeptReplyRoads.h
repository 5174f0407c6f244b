#pragma once

#include "MetaCall.h"
#include "TestHttpServer.h"

#include "common/pages/InfoConnectionsModel.h"
#include "storage/database/UnsentExecutions.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

/**
 * A page with what it needs around it, ready to send one request whose reply the client keeps or
 * acts on. The table of kept replies presses it with each reply the server gives.
 */
class ReplyRoadScene
{
public:
    virtual ~ReplyRoadScene() = default;

    virtual TestHttpServer &server() = 0;
    /** Does what the user does on the page to send the request. */
    virtual void press() = 0;
    /** What the page shows. */
    virtual QString page() const = 0;
    /** How many times the page told a success (a page opened, a signal, a success text). */
    virtual int successes() const = 0;
    /** The user settings file the account's values live in. */
    virtual QString settingsFile() const = 0;

    /** The reply the server gives for a body of the table: a scene may fill in addresses of its own server. */
    virtual QByteArray reply(const QByteArray &body) const { return body; }
    /**
     * The headers the server gives with a body of the table: a reply that names its record in its headers
     * (a sign-in's values) takes them from the row's body, each text member a header.
     */
    virtual TestHttpServer::HeaderList replyHeaders(const QByteArray &body) const
    {
        Q_UNUSED(body)
        return {};
    }

    /** The messages shown since the scene was made, as "error: text", "warning: text" or "info: text". */
    QStringList messages() const { return m_messages; }
    /** Whether every step of setting the page up went as it should. */
    bool isPrepared() const { return m_prepared; }

protected:
    /** Notes a step of setting the page up; one that failed leaves the scene unprepared. */
    void step(bool done) { m_prepared = m_prepared && done; }

    /**
     * Counts as a success each load that ends, the busy indicator gone, without an error shown since
     * it began: a page that shows nothing new for an empty page of a list tells it no other way. Pages
     * hide the indicator before or after they show the error, so the count waits for the end of the
     * call that hid it.
     */
    void countQuietEnds(InfoConnectionsModel *info, int *ends)
    {
        QObject::connect(info, &InfoConnectionsModel::isBlockInputChanged, [this, info, ends] {
            if (info->isBlockInput()) {
                m_errorsAtBusy = errorCount();
                return;
            }
            QTimer::singleShot(0, info, [this, ends] {
                if (errorCount() == m_errorsAtBusy)
                    ++*ends;
            });
        });
    }

    void watch(InfoConnectionsModel *info)
    {
        QObject::connect(info, &InfoConnectionsModel::showMessage,
                         [this](const QString &text, InfoConnectionsModel::MessageType type) {
                             const char *kind = type == InfoConnectionsModel::INFO      ? "info"
                                                : type == InfoConnectionsModel::WARNING ? "warning"
                                                                                        : "error";
                             m_messages << QStringLiteral("%1: %2").arg(QLatin1String(kind), text);
                         });
    }

private:
    int errorCount() const { return m_messages.filter(QStringLiteral("error: ")).size(); }

    QStringList m_messages;
    bool m_prepared = true;
    int m_errorsAtBusy = 0;
};

/** One request of the table: where it goes, the page that sends it, and the replies that name what it answers. */
struct ReplyRoad
{
    /** The ApiRepository operation the page's request goes through. */
    QString operation;
    QString method;
    QString path;
    /** A reply naming what the request answers: the page goes on with it. */
    QByteArray usable;
    /** The usable reply with its identity of the wrong JSON type (a number written as text, or the reverse). */
    QByteArray identityOfTheWrongType;
    /** The usable reply with its identity 0. */
    QByteArray identityZero;
    /** The usable reply with its identity -1. */
    QByteArray identityNegative;
    /** What the page's error shows of the refused reply. */
    QString failure;
    std::function<std::unique_ptr<ReplyRoadScene>()> scene;
    /**
     * Further replies refused with `failure`, by name: one naming another record than the one asked
     * for, or naming it only in part.
     */
    QList<QPair<QByteArray, QByteArray>> alsoRefused = {};
    /** Which of several pages sending the same request this road presses. */
    QString variant = {};
    /** The page tells every failure with its own text, an unreadable reply too. */
    bool ownText = false;
    /** The reply is a bare JSON array: "[]" is the empty list, and the page shows it. */
    bool emptyListAnswers = false;
    /** What the page tells of an empty list, when it tells it as an error. */
    QString emptyListTold = {};

    /** The name of the road's rows. */
    QByteArray name() const
    {
        return (variant.isEmpty() ? operation : QStringLiteral("%1 (%2)").arg(operation, variant)).toUtf8();
    }
};

/** Roads of the account, support and violation pages. */
QList<ReplyRoad> accountReplyRoads();
/** Roads of an activity's journals. */
QList<ReplyRoad> journalReplyRoads();
/** The road of an activity step's answers. */
QList<ReplyRoad> stepAnswersReplyRoads();
/** Roads of the task card, the activity card and its events, and a photo's upload. */
QList<ReplyRoad> taskReplyRoads();
/** Roads of a notice's submissions. */
QList<ReplyRoad> noticeReplyRoads();
/** Roads of the uploads of an execution's files and of its answers, backups and submission answers. */
QList<ReplyRoad> sendingReplyRoads();
/** Roads of the sign-ins, the profile form, support, notifications, version, addresses, dimensions and rooms. */
QList<ReplyRoad> otherRecordReplyRoads();
/** Roads of the support lists, the notification history, the address search and a collection's pages. */
QList<ReplyRoad> searchAndSupportListReplyRoads();
/** Roads of the notices, a notice's forms and the pages of its submissions. */
QList<ReplyRoad> noticeListReplyRoads();
/** Roads of the task lists: tasks, filters, rejection reasons and planned events, and a task given back. */
QList<ReplyRoad> taskListReplyRoads();
/** Roads of the paper templates of a task and of an activity, and of an activity's document file. */
QList<ReplyRoad> paperReplyRoads();
/** Roads of the lists of activities, injunctions, violations and signers. */
QList<ReplyRoad> recordListReplyRoads();
/** The road of the state of an activity journal's document file. */
QList<ReplyRoad> documentFileReplyRoads();
/**
 * Roads of the sign-ins, profile schema, support, notification, version, address, dimension, room,
 * upload and answer replies, defined beside their pages.
 */
QList<ReplyRoad> otherListReplyRoads();

/** The table's roads, in the order of their rows. */
inline QList<ReplyRoad> accountSideRoads()
{
    return accountReplyRoads() + journalReplyRoads() + stepAnswersReplyRoads();
}
inline QList<ReplyRoad> taskSideRoads()
{
    return taskReplyRoads() + noticeReplyRoads();
}
inline QList<ReplyRoad> recordListSideRoads()
{
    return recordListReplyRoads() + noticeListReplyRoads() + documentFileReplyRoads();
}
inline QList<ReplyRoad> taskListSideRoads()
{
    return taskListReplyRoads() + paperReplyRoads();
}

namespace ReplyRoadSnapshots {

/**
 * Every table of the open database, row by row, in a stable order. The executions' revisions, their own
 * and the ones the server holds, are left out: they count writes, and a send writes its answers once more,
 * unchanged, before anything goes out. What they tell, which executions hold unsent work, is kept.
 * So is the profile's time of receipt: the profile page stores its profile, received again, before it
 * asks for its form. The tries of a send kept to tell it on the server's copy are left out too: a reply that
 * does not name what it answers may follow a take, and the try stays kept.
 */
inline QString database()
{
    QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (!db.isOpen())
        return QStringLiteral("no database");
    QStringList text;
    QStringList tables = db.tables();
    tables.removeAll(QStringLiteral("executionrevision"));
    tables.removeAll(QStringLiteral("takenrevision"));
    tables.removeAll(QStringLiteral("sendtry"));
    tables.sort();
    for (const QString &table : tables) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table))) {
            text << table + QStringLiteral(": unreadable");
            continue;
        }
        QStringList rows;
        while (query.next()) {
            // The ids a try was given count tries, as the revisions count writes.
            if (table == QLatin1String("sqlite_sequence") && query.value(QStringLiteral("name")) == QStringLiteral("sendtry"))
                continue;
            QStringList values;
            for (int column = 0; column < query.record().count(); ++column) {
                const QString field = query.record().fieldName(column);
                if (field != QLatin1String("timeOfReceipt"))
                    values << field + QLatin1Char('=') + query.value(column).toString();
            }
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        text << table + QStringLiteral(":\n  ") + rows.join(QStringLiteral("\n  "));
    }
    const boost::optional<QSet<int>> unsent = UnsentExecutions::executionIds();
    QList<int> ids = unsent ? unsent->values() : QList<int>();
    std::sort(ids.begin(), ids.end());
    QStringList unsentIds;
    for (int id : qAsConst(ids))
        unsentIds << QString::number(id);
    text << QStringLiteral("unsent executions: ") + (unsent ? unsentIds.join(QLatin1Char(',')) : QStringLiteral("unreadable"));
    return text.join(QLatin1Char('\n'));
}

inline QByteArray file(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("no file");
}

/** The readable properties of a page object, and the rows of a list model by role. */
inline QString object(const QObject *page)
{
    return MetaCall::readAll(page).join(QLatin1Char('\n'));
}

} // namespace ReplyRoadSnapshots
