#include "ComponentViewModelMakers.h"

#include "business/task_progress/answers/Answer.h"
#include "viewmodels/components/ComponentViewModelFactory.h"
#include "viewmodels/components/AudioComponentViewModel.h"
#include "viewmodels/components/FloatComponentViewModel.h"
#include "viewmodels/components/GalleryComponentViewModel.h"
#include "viewmodels/components/IntComponentViewModel.h"
#include "viewmodels/components/StringComponentViewModel.h"
#include "viewmodels/components/VideoComponentViewModel.h"

void addComponentViewModelMakers(ComponentViewModelFactory &factory)
{
    factory.setMaker(Answer::Audio, &AudioComponentViewModel::create);
    factory.setMaker(Answer::Gallery, &GalleryComponentViewModel::create);
    factory.setMaker(Answer::Video, &VideoComponentViewModel::create);
    factory.setMaker(Answer::Float, &FloatComponentViewModel::create);
    factory.setMaker(Answer::Int, &IntComponentViewModel::create);
    factory.setMaker(Answer::String, &StringComponentViewModel::create);
}
