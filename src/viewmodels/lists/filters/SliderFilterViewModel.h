#pragma once

#include "viewmodels/lists/filters/BaseFilterViewModel.h"

class GeoManager;

/** A distance limit picked on the fixed slider scale; position 0 sets no limit. */
class SliderFilterViewModel : public BaseFilterViewModel
{
    Q_OBJECT

public:
    /** The title is looked up only by the first setCurrentPosition. */
    SliderFilterViewModel(GeoManager *geoManager, int filterId, const QString &title, int position);

    /** The limit in metres at the current position; -1 for no limit or, with a warning, a bad position. */
    int currentValue() const;

public slots:
    int sliderPointsCount() const;
    int currentPosition() const { return m_currentPosition; }
    QString currentTitle() const { return m_currentTitle; }
    void setCurrentPosition(int index);
    bool isGpsActual() const;
    void updateIsSet() override;

signals:
    void startPositionChanged();

private:
    GeoManager *m_geoManager;
    QString m_currentTitle;
    int m_currentPosition;
};
