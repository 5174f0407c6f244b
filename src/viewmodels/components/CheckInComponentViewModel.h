#pragma once

#include "model/content/answers/CheckInAnswer.h"
#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <boost/optional.hpp>

class InfoConnectionsModel;

/** A check-in at a place: the page hands over a position, which is stored at once. */
class CheckInComponentViewModel : public BaseComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(CheckInAnswer answerLiveData READ answerLiveData NOTIFY answerLiveDataChanged)

public:
    CheckInComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                              const boost::optional<CheckInAnswer> &checkIn, TaskProgressInteractor *interactor,
                              TaskStateManager *taskStateManager, ComponentsViewModel *componentsViewModel,
                              InfoConnectionsModel *infoConnectionsModel);

    /** The factory's maker: the check-in of the stored answer, if any. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    /** Stores the emptied answer without telling the components list. */
    [[nodiscard]] bool clearComponentItem() override;

public slots:
    /**
     * Sets the position (keeping a stored check-in's manual flag and radius) and saves; (0, 0) stands for
     * no position and clears it. A coordinate that is no finite number is refused.
     */
    void setAnswerLiveData(double latitude, double longitude);
    /** The default value when there is none. */
    CheckInAnswer answerLiveData() const;
    /** Hides the shown check-in without saving, so that cancel() can bring it back. */
    void clearCheckInAnswer();
    /** Shows the check-in of the component's answer again. */
    void cancel();
    bool isLocationManualInput() const { return m_componentItem.isLocationManualInput; }

signals:
    void answerLiveDataChanged();

protected:
    void showRecordAnswer() override;

private:
    InfoConnectionsModel *m_infoConnectionsModel;
    boost::optional<CheckInAnswer> m_answerLiveData;
};
