/*
 * Holds an optional check-in position for the page, next to the one in the record's GeoAnswer.
 * Setting a position writes both and saves; clearCheckInAnswer() empties only the shown value, and
 * cancel() brings it back from the record. clearComponentItem() empties both and stores the
 * result.
 */
#include "CheckInComponentViewModel.h"

#include "engine/answers/geo/GeoAnswer.h"

#include <QDebug>
#include <QtMath>

#include <cmath>

namespace {

/** Closer to (0, 0) than this in both coordinates means the page had no position. */
constexpr double kNoPosition = 1e-12;

} // namespace

CheckInComponentViewModel::CheckInComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                     const boost::optional<CheckInAnswer> &checkIn,
                                                     TaskProgressInteractor *interactor,
                                                     TaskStateManager *taskStateManager,
                                                     ComponentsViewModel *componentsViewModel,
                                                     InfoConnectionsModel *infoConnectionsModel)
    : BaseComponentViewModel(item, path, interactor, taskStateManager, componentsViewModel)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_answerLiveData(checkIn)
{
    setObjectName(QStringLiteral("CheckInComponentViewModel"));
}

BaseComponentViewModel *CheckInComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                          const ComponentViewModelServices &services)
{
    // A missing answer or one of another type gives a null pointer here, and the field starts
    // without a position.
    const QSharedPointer<GeoAnswer> answer = item.answer.dynamicCast<GeoAnswer>();
    return new CheckInComponentViewModel(item, path, answer ? answer->checkIn : boost::none,
                                         services.taskProgressInteractor, services.taskStateManager,
                                         services.componentsViewModel, services.infoConnectionsModel);
}

void CheckInComponentViewModel::showRecordAnswer()
{
    const QSharedPointer<GeoAnswer> answer = m_componentItem.answer.dynamicCast<GeoAnswer>();
    showInField(m_answerLiveData, answer ? answer->checkIn : boost::optional<CheckInAnswer>(),
                &CheckInComponentViewModel::answerLiveDataChanged);
}

void CheckInComponentViewModel::setAnswerLiveData(double latitude, double longitude)
{
    // Tested before anything changes. NaN fails every <= comparison, so it would pass the "no
    // position" test below and be kept as a coordinate.
    if (!qIsFinite(latitude) || !qIsFinite(longitude)) {
        qWarning() << "Check-in position is not a number:" << latitude << longitude;
        return;
    }
    // Both coordinates must be near zero: (0, 30) on the equator is a real position and is kept.
    if (std::abs(latitude) <= kNoPosition && std::abs(longitude) <= kNoPosition) {
        m_answerLiveData = boost::none;
    } else {
        // An existing check-in is reused, so only its coordinates change and whatever else it
        // holds stays.
        if (!m_answerLiveData)
            m_answerLiveData = CheckInAnswer();
        m_answerLiveData->latitude = latitude;
        m_answerLiveData->longitude = longitude;
    }
    emit answerLiveDataChanged();
    const QSharedPointer<GeoAnswer> answer = m_componentItem.answer.dynamicCast<GeoAnswer>();
    if (!answer)
        return;
    // The record must hold the new value before save(), which is given no value of its own.
    answer->checkIn = m_answerLiveData;
    save();
}

CheckInAnswer CheckInComponentViewModel::answerLiveData() const
{
    return m_answerLiveData.value_or(CheckInAnswer());
}

void CheckInComponentViewModel::clearCheckInAnswer()
{
    // The record's answer is left alone and nothing is saved, which is what lets cancel() restore
    // the position.
    m_answerLiveData = boost::none;
    emit answerLiveDataChanged();
}

void CheckInComponentViewModel::cancel()
{
    const QSharedPointer<GeoAnswer> answer = m_componentItem.answer.dynamicCast<GeoAnswer>();
    if (!answer)
        return;
    m_answerLiveData = answer->checkIn;
    emit answerLiveDataChanged();
}

bool CheckInComponentViewModel::clearComponentItem()
{
    m_answerLiveData = boost::none;
    emit answerLiveDataChanged();
    // A fresh answer object replaces the old one, so this also works when the record had no answer
    // or one of another type. Other holders of the old shared pointer keep the old position.
    m_componentItem.answer = QSharedPointer<Answer>(new GeoAnswer(boost::none));
    // The shown value is already empty at this point, even when the store fails and false is
    // returned.
    return BaseComponentViewModel::onlySaveToDb();
}
