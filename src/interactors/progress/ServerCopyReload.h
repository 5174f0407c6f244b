#pragma once

#include "network/NetworkCallbacks.h"
#include "interactors/progress/ServerCopyJoin.h"
#include "storage/database/NewerServerCopies.h"

#include <QSet>
#include <QStringList>

#include <functional>

class AnswerWrites;
class ApiRepository;
class AttachmentFiles;
class LocalStorage;
class SettingsStore;
class TaskProgress;

/**
 * The loaded execution's content taken again from the server before a Send builds its body, where the task lists
 * learned the server holds it newer than the content the phone took: the server's copy replaces the phone's rows as
 * on the executed list's road, and the answers the open page's fields saved since are written again over it.
 */
class ServerCopyReload
{
public:
    using ErrorCallback = ::ErrorCallback;

    ServerCopyReload(ApiRepository *api, LocalStorage *storage, SettingsStore *settings, TaskProgress *taskProgress,
                     AnswerWrites *writes, AttachmentFiles *files);

    /** What a Send of the execution meets (NewerServerCopies::standingOf). */
    NewerServerCopies::Standing standingOf(int executionId) const;

    /**
     * Fetches the execution's content; in one transaction stores it over the phone's rows, builds its answered
     * chains as an opening does and applies to it what the page wrote since (ServerCopyJoin): each answer in its
     * instance wherever the copy places it, files by file. The file rows of the server's files the copy no longer
     * names (their instance removed on either phone, say) go with it, and their files once all of it is kept. loaded
     * runs with an empty text once all of it is stored.
     * Where an instance the page wrote to is not in the copy, storage stays as it was and loaded runs with what to
     * tell: the phone's answers go as it holds them. Any other failure, of the request or of a write, leaves storage
     * and the loaded chains as they were and runs error alone with what to tell, as does a write to the execution
     * made while the request ran.
     */
    void reload(int executionId, const std::function<void(const QString &)> &loaded, const ErrorCallback &error);

    /**
     * What the inspector is told when the Send sends the phone's answers over the server's newer ones: what the phone
     * wrote since cannot be joined to them.
     */
    static QString replacingText(int executionId);
    /**
     * What the inspector is told when the Send sends the phone's answers over the server's newer ones for the cause
     * the standing names: what the phone wrote since cannot be joined to them, or the phone held answers not sent
     * when it learned of them (which may be those of its own send whose reply never came).
     */
    static QString blockedText(int executionId, const NewerServerCopies::Standing &standing);
    /** What blockedText tells where the phone held answers not sent when it learned of the server's newer ones. */
    static QString overUnsentText(int executionId);
    /** The same where those may be the answers of this phone's own send whose reply never came. */
    static QString mayBeOwnText(int executionId);
    /** What the inspector is told when the server's newer answers lack the instances of the chains the page wrote to. */
    static QString instanceGoneText(int executionId, const QStringList &chains);
    /** What the inspector is told when loading the newer answers failed with the text. */
    static QString failedText(int executionId, const QString &reason);

private:
    /**
     * Applies the instances the page added or removed to the server's copy as stored now: one removed is taken out of
     * the copy where an answer of the copy carries one of its uuids (gone from it already, nothing is to do), one added
     * is added after the copy's own, and addedPlaces gets its place there; releasedFiles gets the files only a removed
     * instance named. Whether all of it was stored; unjoinable set where an instance's manager is itself in a produced
     * chain, whose place the copy may give another instance.
     */
    bool applyInstances(const NewerServerCopies::Standing &standing, const QSet<int> &producedChains,
                        ServerCopyJoin::Places *addedPlaces, bool *unjoinable, QStringList *releasedFiles);

    ApiRepository *m_api;
    LocalStorage *m_storage;
    SettingsStore *m_settings;
    TaskProgress *m_taskProgress;
    AnswerWrites *m_writes;
    AttachmentFiles *m_files;
};
