#include "AnswerWriter.h"

#include "common/utils/DeviceUtils.h"
#include "engine/answers/ChainManagerAnswer.h"
#include "engine/answers/geo/PolygonAnswer.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/KeptShownValues.h"
#include "storage/facade/AnswerColumns.h"
#include "storage/facade/ComponentItemFactory.h"

#include <QDateTime>
#include <QDebug>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

qint64 nowInSeconds()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000;
}

} // namespace

AnswerWriter::AnswerWriter(DatabaseManager *database, ComponentItemFactory *items)
    : m_database(database)
    , m_items(items)
{
}

ExecutionDao *AnswerWriter::executionDao() const
{
    return m_database->executionDao();
}

bool AnswerWriter::saveAnsweredChain(const QList<AnsweredChainData> &chains,
                                     const QList<AnsweredQuestionData> &questions,
                                     const QList<AnsweredComponentData> &components)
{
    ExecutionDao *dao = executionDao();
    SqlTransaction transaction;
    if (!dao->saveAnsweredChains(chains, true) || !dao->saveAnsweredQuestions(questions, true)
        || !dao->saveNewAnsweredComponents(components))
        return false;
    return transaction.commit();
}

bool AnswerWriter::replaceAnsweredChain(const QList<AnsweredChainData> &chains,
                                        const QList<AnsweredQuestionData> &questions,
                                        const QList<AnsweredComponentData> &components)
{
    ExecutionDao *dao = executionDao();
    SqlTransaction transaction;
    if (!dao->saveAnsweredChains(chains, true) || !dao->saveAnsweredQuestions(questions, true)
        || !dao->mergeAnsweredComponents(components, QStringLiteral("INSERT OR REPLACE")))
        return false;
    return transaction.commit();
}

bool AnswerWriter::saveAnswer(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    if (!answer)
        return false;
    const QList<AnsweredComponentData> rows = executionDao()->getAnsweredComponentsByQuestionAndId(
        key.executionId, key.chainId, key.answeredPosition, key.questionId, key.componentId);
    if (rows.isEmpty()) {
        qWarning() << "No stored answer to save into for" << key;
        return false;
    }
    // The row and a polygon's points are one answer: both are kept, or neither.
    SqlTransaction transaction;
    AnsweredComponentData row = rows.last();
    const qint64 now = nowInSeconds();
    row.endTime = replacingEndTime(key, row, now);
    AnswerColumns::write(*answer, row);
    if (answer->typeId() == Answer::Polygon) {
        QList<AnsweredGeoPointData> points;
        const QList<AnsweredGeoPointItem> &items = static_cast<const PolygonAnswer &>(*answer).points;
        for (const AnsweredGeoPointItem &item : items) {
            AnsweredGeoPointData point;
            point.latitude = item.latitude;
            point.longitude = item.longitude;
            point.position = item.position;
            point.startTime = item.startTime;
            point.endTime = item.endTime;
            points.append(point);
        }
        if (!executionDao()->saveAnsweredGeoPoints(key, points))
            return false;
    }
    if (!executionDao()->saveAnsweredComponents({row}, QStringLiteral("INSERT OR REPLACE")) || !transaction.commit())
        return false;
    if (row.endTime > now)
        m_aheadStamps.insert(key, AheadStamp{row.endTime, row.listAnswer, row.stringAnswer});
    else
        m_aheadStamps.remove(key);
    return true;
}

qint64 AnswerWriter::replacingEndTime(const ComponentIdItem &key, const AnsweredComponentData &replaced, qint64 now) const
{
    // The conference's peer keeps the answer with the later end time, and the replaced one may carry the
    // peer's clock or this phone's before it was set back: an edit is stamped past it, so that it wins there
    // too (a second past, as the peer hands a tie to the inspector's side).
    // An edit of an answer this writer itself stamped ahead of the clock keeps that stamp instead: the peer
    // takes a side's edits of one second in the order they come, and each edit of a quick run pushing the
    // stamp a second further would let it outrun a later edit of the peer's.
    const auto ahead = m_aheadStamps.constFind(key);
    if (replaced.endTime > now && ahead != m_aheadStamps.cend() && ahead->endTime == replaced.endTime
        && ahead->listAnswer == replaced.listAnswer && ahead->stringAnswer == replaced.stringAnswer)
        return replaced.endTime;
    return std::max(now, replaced.endTime + 1);
}

int AnswerWriter::addProducedChain(const ComponentIdItem &key, int chainId)
{
    const boost::optional<ComponentItem> item =
        m_items->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    if (!item) {
        qWarning() << "Empty component.";
        return -1;
    }
    const QSharedPointer<ChainManagerAnswer> answer = item->answer.dynamicCast<ChainManagerAnswer>();
    if (!answer) {
        qWarning() << "Can not get answer.";
        return -1;
    }
    const boost::optional<int> position = newInstancePlace(key, *answer, chainId);
    if (!position)
        return -1;

    const ProducedChainItem produced(chainId, *position, key.executionId, {}, {}, false, true, QString(), QString(),
                                     QString(), key.sExecutionId);
    answer->producedChains.append(produced);
    // The manager's answer and the new chain's rows are one write.
    SqlTransaction transaction;
    if (!saveAnswer(key, answer))
        return -1;

    QList<AnsweredQuestionData> questions;
    for (const QuestionData &question : executionDao()->getQuestionsByChain(key.executionId, chainId)) {
        questions.append(AnsweredQuestionData(question.id, chainId, *position, key.executionId, question.title,
                                              question.description, false, question.position, key.sExecutionId));
    }
    QList<AnsweredComponentData> components;
    for (const ComponentData &component : executionDao()->getComponentsByExecutionAndChain(key.executionId, chainId)) {
        AnsweredComponentData row;
        row.id = component.id;
        row.chainId = chainId;
        row.answeredPosition = *position;
        row.questionId = component.questionId;
        row.executionId = key.executionId;
        row.header = component.header;
        row.isRequired = component.isRequired;
        row.componentType = component.componentType;
        row.position = component.position;
        row.isVisible = component.isVisible;
        row.isNeedGeo = component.isNeedGeo;
        row.code = component.code;
        row.sExecutionId = key.sExecutionId;
        row.uuid = newUuidString();
        row.minDurationMSec = std::numeric_limits<qint32>::min();
        row.maxDurationMSec = std::numeric_limits<qint32>::max();
        if (component.componentType.value() == ComponentType::ChainManager) {
            // A nested manager names the chain it produces, as a stored manager row always does.
            const QList<ComponentParamsData> params =
                executionDao()->getComponentParamsByExecutionAndComponent(key.executionId, component.id);
            if (!params.isEmpty() && params.first().producedChainId)
                row.numericAnswer = double(*params.first().producedChainId);
        }
        components.append(row);
    }
    // A value kept for an instance gone from this place (dropped with the server's answers after it was kept)
    // would show in the new one's field and hold the execution back.
    // So would the selection of an instance an older release removed there.
    if (!KeptShownValues::forgetInstance(key.executionId, chainId, *position)
        || !executionDao()->deleteChainInstanceRows(key.executionId, chainId, *position)
        || !replaceAnsweredChain({produced.toAnsweredChainData()}, questions, components) || !transaction.commit()) {
        qWarning() << "Produced chain" << chainId << "of" << key << "was not stored";
        return -1;
    }
    return *position;
}

boost::optional<int> AnswerWriter::newInstancePlace(const ComponentIdItem &key, const ChainManagerAnswer &answer,
                                                    int chainId) const
{
    // The server numbers a manager's instances 1..n in the order a send gives them, which is the order of their places:
    // at 1..n, the new one takes the next place, and the places on both copies name the same instances.
    QList<int> places;
    for (const ProducedChainItem &produced : answer.producedChains)
        places << produced.answeredPosition;
    std::sort(places.begin(), places.end());
    bool numbered = true;
    for (int index = 0; index < places.size(); ++index)
        numbered = numbered && places.at(index) == index + 1;
    const int next = places.size() + 1;
    if (numbered && chainId != key.chainId) {
        const boost::optional<bool> taken = executionDao()->holdsAnswers(key.executionId, chainId, next);
        if (!taken)
            return boost::none;
        if (!*taken)
            return next;
    }
    // That place is another instance's (a chain two managers produce), or the places are apart (left so by an older
    // release): the place after every other, which none holds.
    const boost::optional<int> largest = executionDao()->getMaxAnsweredPosition(key.executionId);
    return largest ? *largest + 1 : 0;
}

bool AnswerWriter::closeUpInstances(const ComponentIdItem &key, ChainManagerAnswer &answer)
{
    // Those after a removed one move down, so that the instances stay at 1..n in their order, as the next send numbers
    // them. A place another instance holds (a chain two managers produce) ends the moves: those left keep theirs.
    if (answer.producedChainId == key.chainId)
        return true;
    QList<ProducedChainItem *> ordered;
    for (ProducedChainItem &produced : answer.producedChains)
        ordered << &produced;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ProducedChainItem *left, const ProducedChainItem *right) { return *left < *right; });
    ExecutionDao *dao = executionDao();
    for (int index = 0; index < ordered.size(); ++index) {
        ProducedChainItem &produced = *ordered.at(index);
        const int place = index + 1;
        if (produced.answeredPosition <= place)
            continue;
        const boost::optional<bool> taken = dao->holdsAnswers(produced.executionId, produced.chainId, place);
        if (!taken)
            return false;
        if (*taken) {
            qWarning() << "Produced chain" << produced.chainId << "at" << produced.answeredPosition
                       << "keeps its place: another instance holds" << place;
            return true;
        }
        if (!dao->moveChainInstance(produced.executionId, produced.chainId, produced.answeredPosition, place))
            return false;
        produced.answeredPosition = place;
    }
    return true;
}

bool AnswerWriter::removeProducedChain(const ComponentIdItem &key, const ProducedChainItem &chain,
                                      QStringList *releasedFiles)
{
    if (releasedFiles)
        releasedFiles->clear();
    const boost::optional<ComponentItem> item =
        m_items->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    if (!item)
        return false;
    const QSharedPointer<ChainManagerAnswer> answer = item->answer.dynamicCast<ChainManagerAnswer>();
    if (!answer)
        return false;
    answer->producedChains.removeOne(chain);
    // The manager's answer and everything that hangs on the chain go together, or nothing does.
    SqlTransaction transaction;
    QSet<QPair<int, int>> removed;
    QList<int> namedFiles;
    if (!removeChainInstance(chain.executionId, chain.sExecutionId, chain.chainId, chain.answeredPosition, 0, &removed,
                             &namedFiles)
        || !closeUpInstances(key, *answer) || !saveAnswer(key, answer))
        return false;
    if (!removeUnnamedFileRows(chain.executionId, namedFiles, releasedFiles) || !transaction.commit()) {
        if (releasedFiles)
            releasedFiles->clear();
        return false;
    }
    return true;
}

QList<int> AnswerWriter::serverFilesNamed(int executionId) const
{
    ExecutionDao *dao = executionDao();
    QList<int> named;
    for (const AnsweredComponentData &row : dao->getAnsweredComponentsByExecution(executionId)) {
        for (int id : attachmentIdsOf(row)) {
            if (!named.contains(id))
                named << id;
        }
    }
    QList<int> onServer;
    for (const FileAttachmentData &row : dao->getFileAttachmentsByIds(executionId, named)) {
        if (row.toAttachmentItem().isOnServer())
            onServer << row.id;
    }
    return onServer;
}

bool AnswerWriter::removeUnnamedFileRows(int executionId, const QList<int> &ids, QStringList *releasedFiles)
{
    ExecutionDao *dao = executionDao();
    SqlTransaction transaction;
    // A file row another answer still names stays with it.
    QSet<int> stillNamed;
    for (const AnsweredComponentData &row : dao->getAnsweredComponentsByExecution(executionId))
        stillNamed.unite(attachmentIdsOf(row));
    QList<int> unnamed;
    for (int id : ids) {
        if (!stillNamed.contains(id) && !unnamed.contains(id))
            unnamed << id;
    }
    const QList<FileAttachmentData> rows = dao->getFileAttachmentsByIds(executionId, unnamed);
    for (const FileAttachmentData &row : rows) {
        if (!dao->deleteFileAttachment(row))
            return false;
    }
    if (!transaction.commit())
        return false;
    // The files themselves go once no row of any answer names them any more.
    if (releasedFiles) {
        for (const FileAttachmentData &row : rows) {
            bool named = true;
            if (row.fileUrl.isEmpty() || releasedFiles->contains(row.fileUrl) || !dao->isFileNamed(row.fileUrl, &named))
                continue;
            if (!named)
                releasedFiles->append(row.fileUrl);
        }
    }
    return true;
}

bool AnswerWriter::removeExecutionAnswers(int executionId)
{
    QSet<QPair<int, int>> removed;
    QList<int> namedFiles;
    SqlTransaction transaction;
    for (const AnsweredComponentData &row : executionDao()->getAnsweredComponentsByExecution(executionId)) {
        if (removed.contains(qMakePair(row.chainId, row.answeredPosition)))
            continue;
        if (!removeChainInstance(executionId, QString(), row.chainId, row.answeredPosition, 0, &removed, &namedFiles))
            return false;
    }
    return transaction.commit();
}

QSet<int> AnswerWriter::attachmentIdsOf(const AnsweredComponentData &row)
{
    QSet<int> ids;
    if (row.componentType.namesFileRows()) {
        for (const QVariant &id : row.listAnswer)
            ids.insert(id.toInt());
    }
    return ids;
}

bool AnswerWriter::removeChainInstance(int executionId, const QString &sExecutionId, int chainId, int position,
                                       int depth, QSet<QPair<int, int>> *removed, QList<int> *namedFiles)
{
    if (depth > 64) {
        qWarning() << "Produced chains nested deeper than 64 levels under chain" << chainId << ": nothing removed";
        return false;
    }
    removed->insert(qMakePair(chainId, position));
    ExecutionDao *dao = executionDao();
    for (const AnsweredComponentData &row : dao->getAnsweredComponentsByExecutionAndChain(executionId, chainId)) {
        if (row.answeredPosition != position)
            continue;
        for (int id : attachmentIdsOf(row))
            namedFiles->append(id);
        const int kind = row.componentType.value();
        if ((kind == ComponentType::Track || kind == ComponentType::WriteTrack)
            && !dao->deleteAnsweredTrackPoints(executionId, chainId, position, row.id))
            return false;
        if (kind != ComponentType::ChainManager || !row.numericAnswer)
            continue;
        // The chains a manager inside the chain produced are the chain's too.
        const int nestedChainId = int(*row.numericAnswer);
        for (const QVariant &nested : row.listAnswer) {
            const QPair<int, int> instance(nestedChainId, nested.toInt());
            if (removed->contains(instance)) {
                qWarning() << "Produced chain" << nestedChainId << "at" << instance.second << "met twice: skipped";
                continue;
            }
            if (!removeChainInstance(executionId, sExecutionId, nestedChainId, instance.second, depth + 1, removed,
                                     namedFiles))
                return false;
        }
    }
    // Sign requests refer to the answers: they go first. The place is free for another instance after it.
    return dao->deleteSignRequestsOfChain(executionId, chainId, position)
           && dao->deleteAnsweredComponents(executionId, sExecutionId, chainId, position)
           && dao->deleteChainInstanceRows(executionId, chainId, position);
}

bool AnswerWriter::saveAnsweredTrackPoints(const ComponentIdItem &key, const QList<QList<double>> &coordinates,
                                           float speed)
{
    const qint64 time = nowInSeconds();
    QList<AnsweredTrackPointData> points;
    for (const QList<double> &coordinate : coordinates) {
        if (coordinate.size() < 3) {
            qInfo() << "coord must have 3 elements.";
            continue;
        }
        points.append(AnsweredTrackPointData(0, key.executionId, key.chainId, key.answeredPosition, key.questionId,
                                             key.componentId, coordinate.at(0), coordinate.at(1), time, speed,
                                             float(coordinate.at(2)), false, key.sExecutionId));
    }
    return executionDao()->saveAnsweredTrackPoints(points, false);
}

bool AnswerWriter::saveRecordedTrackPoints(const ComponentIdItem &key, const QList<TrackPoint> &points)
{
    QList<AnsweredTrackPointData> rows;
    for (const TrackPoint &point : points)
        rows.append(AnsweredTrackPointData(0, key.executionId, key.chainId, key.answeredPosition, key.questionId,
                                           key.componentId, point.latitude, point.longitude, point.time, point.speed,
                                           point.accuracy, false, key.sExecutionId));
    return executionDao()->saveAnsweredTrackPoints(rows, false);
}
