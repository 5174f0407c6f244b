#pragma once

#include "model/content/attachments/ComponentIdItem.h"

#include <boost/optional.hpp>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>

/**
 * The executions the task lists learned the server holds newer than the content the phone took, while they held
 * nothing the server has not taken, and the answers the phone wrote to them since (a field's save, a generated value,
 * files added to or removed from an answer, produced instances added or removed). A Send from the page loads the server's copy again first, keeping those
 * answers; a content the phone takes, or an accepted send of the phone's, ends it. Reads and writes the default
 * connection.
 */
class NewerServerCopies
{
public:
    /** A produced chain instance a manager's Add or Delete added or removed. */
    struct Instance
    {
        /** The manager's key. */
        ComponentIdItem manager;
        int chainId = 0;
        /** The instance's place on the phone (for one removed, where it was). */
        int answeredPosition = 0;
        /** Added on the phone (and never sent); else removed. */
        bool added = false;
        /** For one removed: the uuids of its answers, which name it on the server's copy. */
        QStringList uuids;
        /** The manager's other instances the write moved, each from its place to its new one. */
        QList<QPair<int, int>> moved;
    };

    /** What a Send of the execution meets. */
    struct Standing
    {
        enum class Kind
        {
            /** Nothing is known newer on the server than the content the phone holds. */
            None,
            /** Newer on the server; written to since only by writes of answers, which are named. */
            Reloadable,
            /**
             * Newer on the server, and written to since otherwise too (a point, an instance removed that no uuid
             * names): what was written cannot be joined to the server's copy, and a Send sends the phone's answers
             * whole.
             */
            Blocked,
        };
        Kind kind = Kind::None;
        /** Blocked for the phone held work not sent when the lists or the queue learned the server's copy newer. */
        bool overUnsent = false;
        QList<ComponentIdItem> pageAnswers;
        /**
         * The server's ids of the files the page took out of those answers, by component: a file row's once the
         * server took it, a rendered document's own (printed forms).
         */
        QHash<int, QSet<int>> removedFiles;
        /** The server's ids of the rendered documents the page added to those answers (printed forms), by component. */
        QHash<int, QSet<int>> addedDocuments;
        /** The produced instances the page added or removed, in the order of their places on the phone. */
        QList<Instance> instances;
    };

    /**
     * The server lists these executions as done at a completion the phone did not know: each stored one holding
     * nothing unsent is newer on the server from now on (one already known so stays as it is). Whether it was stored.
     */
    [[nodiscard]] static bool recordListedNewer(const QList<int> &executionIds);

    /**
     * The server took answers for the execution since the phone took its content, while the phone held work not sent:
     * what the phone wrote since cannot be told apart from what it took, and a Send meets it as blocked from now on
     * (until a content the phone takes, or an accepted send, ends it). Whether it was stored; part of the caller's
     * transaction when one is open.
     */
    [[nodiscard]] static bool recordNewerOverUnsent(int executionId);

    /**
     * The answer of the key was written (with its files), the execution's revision being revisionBefore before it:
     * the answer is the page's, provided every write since the execution was found newer was such a write. Whether
     * it was stored.
     */
    [[nodiscard]] static bool followSave(const ComponentIdItem &key, qint64 revisionBefore);
    /**
     * As followSave, the write having taken the server's files of the ids removed out of the answer and added to it
     * the server's documents of the ids added (a printed form rendered, whose document no file row holds): the join of
     * the server's copy leaves the ones out and adds the others. A document taken out that the page added since is no
     * more than never added; an id 0 (a file the server never took) is only the answer's write.
     */
    [[nodiscard]] static bool followFiles(const ComponentIdItem &key, qint64 revisionBefore, const QList<int> &removed,
                                          const QList<int> &added);
    /**
     * As followSave, the write having added or removed the produced instance: the join of the server's copy adds it to
     * that copy, or takes the instance of its uuids out of it. An instance removed that was added since is no more
     * than never added; one removed whose answers carry no uuid cannot be named on the copy, and the write is then
     * one of those that make a Send send the phone's answers whole. What was recorded at the places of the instances
     * the write moved moves with them; one removed is recorded at a place of its own below 1, which no instance takes.
     */
    [[nodiscard]] static bool followInstance(const Instance &instance, qint64 revisionBefore);

    /**
     * Where the execution stands. Unreadable it is blocked, so that nothing older goes over the server's; a schema the
     * update has not reached could record nothing, and nothing is known there.
     */
    static Standing standingOf(int executionId);

    /** Whether the execution is recorded newer on the server, whatever its standing; none when that cannot be read. */
    static boost::optional<bool> isRecorded(int executionId);

    /** The phone took the server's content of the execution: nothing newer is known any more. */
    [[nodiscard]] static bool forget(int executionId);
};
