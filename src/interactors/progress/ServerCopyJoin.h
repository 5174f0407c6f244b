#pragma once

#include "model/content/answers/AnsweredExecutionData.h"
#include "model/structure/ChainData.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/tasks/documents/PaperTemplateItem.h"
#include "storage/database/NewerServerCopies.h"

#include <boost/optional.hpp>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class LocalStorage;

/**
 * What the open page wrote to an execution the server holds newer, read as the phone holds it before the server's
 * copy replaces the phone's rows, and applied to that copy once it is stored: each answer in the chain instance of
 * its identity (the uuids its answers carry on both copies), whatever place each copy gives the instance; an answer
 * that names files (ComponentType::namesFiles) by file, the files the page added joined to those of the copy, the
 * files it took out left out of it: file rows by the server's ids of their files, a printed form's rendered
 * documents by their own.
 */
class ServerCopyJoin
{
public:
    /** Reads the page's answers the standing names, and what they join by; the standing's removed files with them. */
    ServerCopyJoin(LocalStorage *storage, const NewerServerCopies::Standing &standing, int executionId);

    /** One page answer placed in the server's copy: the rows to write for it first, and the answer's row. */
    struct Placed
    {
        ComponentIdItem key;
        AnsweredComponentData row;
        /** The question and component rows of the answer the server's copy lacks (its instance held no answer there). */
        QList<AnsweredQuestionData> missingQuestions;
        QList<AnsweredComponentData> missingComponents;
    };

    /** Places of chain instances: the chain and the instance's answered position. */
    using Places = QHash<QPair<int, int>, int>;

    /**
     * The page's answers placed in the server's copy as stored now, its produced chains those of producedChains, the
     * instances the page added at the copy's places addedPlaces gives them; gone gets the names of the chains whose
     * instance the copy no longer holds, whose answers are not placed.
     */
    QList<Placed> place(const QSet<int> &producedChains, const Places &addedPlaces, QStringList *gone) const;

private:
    struct PageAnswer
    {
        ComponentIdItem key;
        AnsweredComponentData row;
        boost::optional<AnsweredQuestionData> question;
        /** The uuids of every answer of the instance, as the phone holds them. */
        QSet<QString> instance;
        QString chainName;
        /** The file rows the answer names as the phone holds them. */
        QList<AttachmentItem> files;
        /** The rendered documents the answer names as the phone holds them (printed forms). */
        QList<PaperTemplateItem> documents;
    };

    /** Where the copy holds the answer's instance; none when not there. */
    boost::optional<int> positionInCopy(const PageAnswer &answer, const AnsweredExecutionData &copy,
                                        const QSet<int> &producedChains, const Places &addedPlaces) const;
    /** The answer's files joined to those the copy's row names. */
    QVector<QVariant> joinedFiles(const PageAnswer &answer, const boost::optional<AnsweredComponentData> &copyRow) const;
    /** The answer's rendered documents joined to those the copy's row names, as the text answer of that kind. */
    QString joinedDocuments(const PageAnswer &answer, const boost::optional<AnsweredComponentData> &copyRow) const;
    /** The rendered documents the row's text answer names, read as the answer of its kind reads them. */
    QList<PaperTemplateItem> documentsOf(const AnsweredComponentData &row) const;

    /** The content's name of the chain. */
    QString chainName(int chainId);

    LocalStorage *m_storage;
    int m_executionId;
    QList<PageAnswer> m_answers;
    QHash<int, QSet<int>> m_removedFiles;
    QHash<int, QSet<int>> m_addedDocuments;
    /** The content's chains, read when a name is first asked. */
    boost::optional<QList<ChainData>> m_chains;
};
