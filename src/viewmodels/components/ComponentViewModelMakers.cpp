/*
 * Fills a ComponentViewModelFactory with the table that ties answer type ids to the static create
 * functions of the view model classes. The ComponentsViewModel constructor runs it on its own
 * factory, before a list is built. Later the factory looks up the answer's type id here and passes
 * the record, path and services to the function found.
 */
#include "ComponentViewModelMakers.h"

#include "business/task_progress/answers/Answer.h"
#include "viewmodels/components/AddressComponentViewModel.h"
#include "viewmodels/components/AudioComponentViewModel.h"
#include "viewmodels/components/CalendarComponentViewModel.h"
#include "viewmodels/components/ChainManagerComponentViewModel.h"
#include "viewmodels/components/CheckInComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelFactory.h"
#include "viewmodels/components/ConfirmComponentViewModel.h"
#include "viewmodels/components/DateComponentViewModel.h"
#include "viewmodels/components/ExternalCheckBoxViewModel.h"
#include "viewmodels/components/ExternalListViewModel.h"
#include "viewmodels/components/FloatComponentViewModel.h"
#include "viewmodels/components/GalleryComponentViewModel.h"
#include "viewmodels/components/GeneratorUinComponentViewModel.h"
#include "viewmodels/components/IntComponentViewModel.h"
#include "viewmodels/components/MultiChoicePhotoViewModel.h"
#include "viewmodels/components/MultiChoiceViewModel.h"
#include "viewmodels/components/PolygonComponentViewModel.h"
#include "viewmodels/components/QRCodeComponentViewModel.h"
#include "viewmodels/components/SingleChoicePhotoViewModel.h"
#include "viewmodels/components/SingleChoiceViewModel.h"
#include "viewmodels/components/StringComponentViewModel.h"
#include "viewmodels/components/TimeComponentViewModel.h"
#include "viewmodels/components/TrackComponentViewModel.h"
#include "viewmodels/components/VideoComponentViewModel.h"
#include "viewmodels/components/WriteTrackComponentViewModel.h"

// Each create must fit the factory's Maker signature, and its result is owned by the caller. The
// order of the rows carries no meaning, but a second row for an id would replace the first. An id
// without a row makes the factory return null, and ComponentsViewModel then leaves that component
// out of its list.
void addComponentViewModelMakers(ComponentViewModelFactory &factory)
{
    factory.setMaker(Answer::Audio, &AudioComponentViewModel::create);
    factory.setMaker(Answer::Gallery, &GalleryComponentViewModel::create);
    factory.setMaker(Answer::Video, &VideoComponentViewModel::create);
    factory.setMaker(Answer::Float, &FloatComponentViewModel::create);
    factory.setMaker(Answer::GeneratorUin, &GeneratorUinComponentViewModel::create);
    // ComponentsViewModel::calculateChainSize casts a view model of this type to
    // ChainManagerComponentViewModel without a check, so this row must build that class or one
    // derived from it.
    factory.setMaker(Answer::ChainManager, &ChainManagerComponentViewModel::create);
    factory.setMaker(Answer::Int, &IntComponentViewModel::create);
    factory.setMaker(Answer::String, &StringComponentViewModel::create);
    factory.setMaker(Answer::MultiChoice, &MultiChoiceViewModel::create);
    factory.setMaker(Answer::MultiChoicePhoto, &MultiChoicePhotoViewModel::create);
    factory.setMaker(Answer::SingleChoice, &SingleChoiceViewModel::create);
    factory.setMaker(Answer::SingleChoicePhoto, &SingleChoicePhotoViewModel::create);
    factory.setMaker(Answer::ExternalList, &ExternalListViewModel::create);
    factory.setMaker(Answer::ExternalCheckBox, &ExternalCheckBoxViewModel::create);
    // The names differ here: an answer with type id Geo is shown by the check-in view model.
    factory.setMaker(Answer::Geo, &CheckInComponentViewModel::create);
    factory.setMaker(Answer::Polygon, &PolygonComponentViewModel::create);
    // ComponentsViewModel reads the property "isTrackRecording" by name on both track kinds. A
    // class without it would count as not recording, and its view model would be destroyed instead
    // of parked when its question is left.
    factory.setMaker(Answer::Track, &TrackComponentViewModel::create);
    factory.setMaker(Answer::WriteTrack, &WriteTrackComponentViewModel::create);
    factory.setMaker(Answer::Date, &DateComponentViewModel::create);
    factory.setMaker(Answer::Calendar, &CalendarComponentViewModel::create);
    factory.setMaker(Answer::Time, &TimeComponentViewModel::create);
    factory.setMaker(Answer::QRCode, &QRCodeComponentViewModel::create);
    factory.setMaker(Answer::Confirm, &ConfirmComponentViewModel::create);
    factory.setMaker(Answer::Address, &AddressComponentViewModel::create);
}
