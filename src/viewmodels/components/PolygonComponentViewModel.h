#pragma once

#include "model/content/answers/AnsweredGeoPointItem.h"
#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <QList>

/**
 * An area whose points come with the stored answer; the page cannot edit them. The pages see it as the
 * root base: it has no meta-object and no object name of its own.
 */
class PolygonComponentViewModel : public BaseComponentViewModel
{
public:
    PolygonComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                              const QList<AnsweredGeoPointItem> &points, TaskProgressInteractor *interactor,
                              TaskStateManager *taskStateManager, ComponentsViewModel *componentsViewModel);

    /** The factory's maker: the points of the stored area answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    /** Read-only, not required, or one point at least. */
    bool isValid() const override;
    /** A missing area flashes "fill" and leaves the text empty; a valid one leaves the text as it is. */
    void updateErrorMessage() override;
    /** Forgets the points only; the stored answer keeps them. */
    [[nodiscard]] bool clearComponentItem() override;

private:
    QList<AnsweredGeoPointItem> m_points;
};
