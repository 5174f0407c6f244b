#pragma once

#include "business/task_progress/context/ExecutionContext.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

class BaseComponentViewModel;

/**
 * The one way out of the components list for a field's view model, whatever ends it (the screen left, another
 * execution opened, a reload, a walk, a move, an Add, a hiding condition, the end of a sign-in, the program's end):
 * a value the field shows and no save stored is stored while its page is still in place, or kept with its field and
 * owner, so that it is counted as waiting and shown again at the next opening, and the answer it replaced goes by no
 * road meanwhile. Only a value neither stored nor kept is lost, and named.
 */
class FieldViewModelsExit
{
public:
    /** A field that refused or did not store what it shows: its header, and its view model while it lives. */
    using RefusedValue = QPair<QString, QPointer<BaseComponentViewModel>>;
    using RefusedValues = QList<RefusedValue>;
    /** What a store asks for: every value not stored (the Send's, a recording under way among them) or those kept. */
    enum class Asked
    {
        ForSend,
        ForLeaving,
    };

    explicit FieldViewModelsExit(ComponentViewModels *shown);

    /**
     * Stores what every field of the list shows and no save stored, as the field's own save would, when it passes
     * the same check. The fields that refused it or did not store it. A save's patch may delete view models of the
     * list (those its answer hides): each such one went through keepWaiting.
     */
    RefusedValues store(Asked asked) const;
    /** Whether a field of the list shows a value no save stored, which a road out of the page stores or keeps. */
    bool showsWaiting() const;
    /** The headers of refused fields that still show their value: one a save since has hidden is kept by now. */
    static QStringList shownHeaders(const RefusedValues &refused);
    /** store, then keepWaiting on the list: the headers of the fields whose value was neither stored nor kept. */
    QStringList storeOrKeep() const;
    /**
     * The exit itself, for view models about to go: every one that still shows a value not stored, and not kept
     * as it shows it, keeps it. The headers of the fields whose value could not be kept.
     */
    static QStringList keepWaiting(const ComponentViewModels &going);
    /** What the inspector is told when a road stays because the fields named refused what they show. */
    static QString notStoredOnLeavingText(const QStringList &headers);
    /** What the inspector is told when what the fields named show could not even be kept. */
    static QString notKeptText(const QStringList &headers);

private:
    /** The headers given, each in quotes; the empty ones left out. */
    static QStringList namedFields(const QStringList &headers);

    ComponentViewModels *m_shown;
};
