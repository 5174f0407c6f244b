/*
 * Holds the points of an area answer and decides by them whether the component counts as filled.
 * They are taken from the stored answer at creation; clearing empties this list and leaves the
 * record's answer alone, so validity follows the list and not the record.
 */
#include "PolygonComponentViewModel.h"

#include "engine/answers/geo/PolygonAnswer.h"

PolygonComponentViewModel::PolygonComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                     const QList<AnsweredGeoPointItem> &points,
                                                     TaskProgressInteractor *interactor,
                                                     TaskStateManager *taskStateManager,
                                                     ComponentsViewModel *componentsViewModel)
    : BaseComponentViewModel(item, path, interactor, taskStateManager, componentsViewModel)
    , m_points(points)
{
}

BaseComponentViewModel *PolygonComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                          const ComponentViewModelServices &services)
{
    const QSharedPointer<PolygonAnswer> answer = item.answer.dynamicCast<PolygonAnswer>();
    // Without an area answer the list is empty, which isValid refuses when the component is
    // required and can be edited.
    return new PolygonComponentViewModel(item, path, answer ? answer->points : QList<AnsweredGeoPointItem>(),
                                         services.taskProgressInteractor, services.taskStateManager,
                                         services.componentsViewModel);
}

bool PolygonComponentViewModel::isValid() const
{
    // One condition is enough: a read-only component passes even when it is required and has no
    // points.
    return isReadOnlyLiveData() || !m_points.isEmpty() || !isRequired();
}

void PolygonComponentViewModel::updateErrorMessage()
{
    flashFillMessage();
}

bool PolygonComponentViewModel::clearComponentItem()
{
    // The points the page draws; the answer is stored by the page's save.
    m_points.clear();
    // Nothing is stored here, so there is no failure to report.
    return true;
}
