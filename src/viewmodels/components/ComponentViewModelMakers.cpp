#include "ComponentViewModelMakers.h"

#include "business/task_progress/answers/Answer.h"
#include "viewmodels/components/AddressComponentViewModel.h"
#include "viewmodels/components/CalendarComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelFactory.h"
#include "viewmodels/components/ConfirmComponentViewModel.h"
#include "viewmodels/components/DateComponentViewModel.h"
#include "viewmodels/components/FloatComponentViewModel.h"
#include "viewmodels/components/IntComponentViewModel.h"
#include "viewmodels/components/QRCodeComponentViewModel.h"
#include "viewmodels/components/StringComponentViewModel.h"
#include "viewmodels/components/TimeComponentViewModel.h"

void addComponentViewModelMakers(ComponentViewModelFactory &factory)
{
    factory.setMaker(Answer::Float, &FloatComponentViewModel::create);
    factory.setMaker(Answer::Int, &IntComponentViewModel::create);
    factory.setMaker(Answer::String, &StringComponentViewModel::create);
    factory.setMaker(Answer::Date, &DateComponentViewModel::create);
    factory.setMaker(Answer::Calendar, &CalendarComponentViewModel::create);
    factory.setMaker(Answer::Time, &TimeComponentViewModel::create);
    factory.setMaker(Answer::QRCode, &QRCodeComponentViewModel::create);
    factory.setMaker(Answer::Confirm, &ConfirmComponentViewModel::create);
    factory.setMaker(Answer::Address, &AddressComponentViewModel::create);
}
