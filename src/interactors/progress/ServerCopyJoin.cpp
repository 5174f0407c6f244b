#include "ServerCopyJoin.h"

#include "engine/answers/ValidationItem.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>

#include <algorithm>

namespace {

bool isFilesKind(const AnsweredComponentData &row)
{
    return row.componentType.namesFileRows();
}

bool isDocumentsKind(const AnsweredComponentData &row)
{
    return row.componentType.namesDocuments();
}

QList<int> idsOf(const QVector<QVariant> &list)
{
    QList<int> ids;
    for (const QVariant &id : list)
        ids.append(id.toInt());
    return ids;
}

bool sameAnswer(const AnsweredComponentData &row, int componentId, int chainId, int position, int questionId)
{
    return row.id == componentId && row.chainId == chainId && row.answeredPosition == position
        && row.questionId == questionId;
}

} // namespace

ServerCopyJoin::ServerCopyJoin(LocalStorage *storage, const NewerServerCopies::Standing &standing, int executionId)
    : m_storage(storage)
    , m_executionId(executionId)
    , m_removedFiles(standing.removedFiles)
    , m_addedDocuments(standing.addedDocuments)
{
    if (standing.pageAnswers.isEmpty())
        return;
    const AnsweredExecutionData held = m_storage->getExecutionAnswers(executionId);
    for (const ComponentIdItem &key : standing.pageAnswers) {
        PageAnswer answer;
        answer.key = key;
        bool found = false;
        for (const AnsweredComponentData &row : held.components) {
            if (sameAnswer(row, key.componentId, key.chainId, key.answeredPosition, key.questionId)) {
                answer.row = row;
                found = true;
            }
            if (row.chainId == key.chainId && row.answeredPosition == key.answeredPosition && !row.uuid.isEmpty())
                answer.instance.insert(row.uuid);
        }
        // A field the page saved and whose row went since (its instance removed) holds nothing to join.
        if (!found)
            continue;
        for (const AnsweredQuestionData &question : held.questions) {
            if (question.id == key.questionId && question.chainId == key.chainId
                && question.answeredPosition == key.answeredPosition)
                answer.question = question;
        }
        for (const AnsweredChainData &chain : held.chains) {
            if (chain.id == key.chainId && chain.answeredPosition == key.answeredPosition)
                answer.chainName = chain.name;
        }
        // An instance added on the phone carries no name of its own: it is named as its chain.
        if (answer.chainName.isEmpty())
            answer.chainName = chainName(key.chainId);
        if (isFilesKind(answer.row))
            answer.files = m_storage->getFileAttachmentsByIds(executionId, idsOf(answer.row.listAnswer));
        if (isDocumentsKind(answer.row))
            answer.documents = documentsOf(answer.row);
        m_answers.append(answer);
    }
}

QString ServerCopyJoin::chainName(int chainId)
{
    if (!m_chains)
        m_chains = m_storage->loadReserveData(m_executionId).chains;
    for (const ChainData &chain : *m_chains) {
        if (chain.id == chainId)
            return chain.name;
    }
    return QString();
}

QList<ServerCopyJoin::Placed> ServerCopyJoin::place(const QSet<int> &producedChains, const Places &addedPlaces,
                                                    QStringList *gone) const
{
    QList<Placed> placed;
    if (m_answers.isEmpty())
        return placed;
    const AnsweredExecutionData copy = m_storage->getExecutionAnswers(m_executionId);
    for (const PageAnswer &answer : m_answers) {
        const boost::optional<int> position = positionInCopy(answer, copy, producedChains, addedPlaces);
        if (!position) {
            qWarning() << "The instance of" << answer.key << "is not in the server's copy: its answers cannot be joined";
            if (gone && !gone->contains(answer.chainName))
                gone->append(answer.chainName);
            continue;
        }
        Placed one;
        one.key = answer.key;
        one.key.answeredPosition = *position;
        boost::optional<AnsweredComponentData> copyRow;
        for (const AnsweredComponentData &row : copy.components) {
            if (sameAnswer(row, one.key.componentId, one.key.chainId, one.key.answeredPosition, one.key.questionId))
                copyRow = row;
        }
        one.row = answer.row;
        one.row.answeredPosition = *position;
        if (isFilesKind(answer.row))
            one.row.listAnswer = joinedFiles(answer, copyRow);
        if (isDocumentsKind(answer.row))
            one.row.stringAnswer = joinedDocuments(answer, copyRow);
        if (!copyRow) {
            // The copy holds the instance without this answer: its row, and its question's where missing, are the
            // phone's, moved to the copy's place of the instance.
            one.missingComponents.append(one.row);
            const bool questionHeld = std::any_of(copy.questions.cbegin(), copy.questions.cend(),
                                                  [&one](const AnsweredQuestionData &question) {
                                                      return question.id == one.key.questionId
                                                          && question.chainId == one.key.chainId
                                                          && question.answeredPosition == one.key.answeredPosition;
                                                  });
            if (!questionHeld && answer.question) {
                AnsweredQuestionData question = *answer.question;
                question.answeredPosition = *position;
                one.missingQuestions.append(question);
            }
        }
        placed.append(one);
    }
    return placed;
}

boost::optional<int> ServerCopyJoin::positionInCopy(const PageAnswer &answer, const AnsweredExecutionData &copy,
                                                    const QSet<int> &producedChains, const Places &addedPlaces) const
{
    // An instance the page added is where the join added it to the copy.
    const auto added = addedPlaces.constFind(qMakePair(answer.key.chainId, answer.key.answeredPosition));
    if (added != addedPlaces.cend())
        return *added;
    // The instance is the one that holds an answer of the phone's instance: its own first, else any other.
    boost::optional<int> sibling;
    for (const AnsweredComponentData &row : copy.components) {
        if (row.chainId != answer.key.chainId || !answer.instance.contains(row.uuid))
            continue;
        if (row.uuid == answer.row.uuid)
            return row.answeredPosition;
        if (!sibling)
            sibling = row.answeredPosition;
    }
    if (sibling)
        return sibling;
    // A chain of the content itself (produced by no manager) is the same instance at the same place on both copies;
    // a produced one that holds none of these answers is another instance, or none.
    if (producedChains.contains(answer.key.chainId))
        return boost::none;
    for (const AnsweredChainData &chain : copy.chains) {
        if (chain.id == answer.key.chainId && chain.answeredPosition == answer.key.answeredPosition)
            return chain.answeredPosition;
    }
    return boost::none;
}

QVector<QVariant> ServerCopyJoin::joinedFiles(const PageAnswer &answer,
                                              const boost::optional<AnsweredComponentData> &copyRow) const
{
    const QSet<int> removed = m_removedFiles.value(answer.key.componentId);
    QVector<QVariant> joined;
    QSet<int> named;
    // The copy's files, but those the page took out; the server's own files the page holds are among them, and a
    // file of the phone's the copy no longer names was taken out on another phone.
    if (copyRow) {
        for (const AttachmentItem &file : m_storage->getFileAttachmentsByIds(m_executionId, idsOf(copyRow->listAnswer))) {
            if (file.serverId != 0 && removed.contains(file.serverId))
                continue;
            joined.append(file.id);
            named.insert(file.id);
        }
    }
    // The files the page added, which the server has not taken yet.
    for (const AttachmentItem &file : answer.files) {
        if (file.serverId == 0 && !named.contains(file.id))
            joined.append(file.id);
    }
    return joined;
}

QString ServerCopyJoin::joinedDocuments(const PageAnswer &answer,
                                        const boost::optional<AnsweredComponentData> &copyRow) const
{
    const QSet<int> removed = m_removedFiles.value(answer.key.componentId);
    const QSet<int> added = m_addedDocuments.value(answer.key.componentId);
    QList<PaperTemplateItem> joined;
    QSet<int> named;
    // The copy's documents, but those the page took out; one the phone holds too stays as the phone records it (the
    // server gives a document back without its size).
    if (copyRow) {
        for (const PaperTemplateItem &document : documentsOf(*copyRow)) {
            if (removed.contains(document.id) || named.contains(document.id))
                continue;
            const auto held = std::find_if(answer.documents.cbegin(), answer.documents.cend(),
                                           [&document](const PaperTemplateItem &own) { return own.id == document.id; });
            joined.append(held != answer.documents.cend() ? *held : document);
            named.insert(document.id);
        }
    }
    // The documents the page rendered; one of the phone's that it did not add and the copy no longer names was taken
    // out on another phone.
    for (const PaperTemplateItem &document : answer.documents) {
        if (added.contains(document.id) && !named.contains(document.id)) {
            joined.append(document);
            named.insert(document.id);
        }
    }
    return PaperTemplatesAnswer(joined).stringAnswer();
}

QList<PaperTemplateItem> ServerCopyJoin::documentsOf(const AnsweredComponentData &row) const
{
    const QSharedPointer<PaperTemplatesAnswer> documents =
        m_storage->createAnswer(row, ValidationItem()).dynamicCast<PaperTemplatesAnswer>();
    return documents ? documents->templates : QList<PaperTemplateItem>();
}
