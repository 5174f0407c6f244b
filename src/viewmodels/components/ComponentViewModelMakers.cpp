#include "ComponentViewModelMakers.h"

#include "business/task_progress/answers/Answer.h"
#include "viewmodels/components/ComponentViewModelFactory.h"
#include "viewmodels/components/FloatComponentViewModel.h"
#include "viewmodels/components/ChainManagerComponentViewModel.h"
#include "viewmodels/components/GeneratorUinComponentViewModel.h"
#include "viewmodels/components/IntComponentViewModel.h"
#include "viewmodels/components/StringComponentViewModel.h"

void addComponentViewModelMakers(ComponentViewModelFactory &factory)
{
    factory.setMaker(Answer::Float, &FloatComponentViewModel::create);
    factory.setMaker(Answer::GeneratorUin, &GeneratorUinComponentViewModel::create);
    factory.setMaker(Answer::ChainManager, &ChainManagerComponentViewModel::create);
    factory.setMaker(Answer::Int, &IntComponentViewModel::create);
    factory.setMaker(Answer::String, &StringComponentViewModel::create);
}
