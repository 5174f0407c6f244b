/*
 * Makes the component view model classes and a few value types known to Qt's type systems, so that
 * QML can work with objects built in C++. A small template wraps the QML registration, and one
 * public function calls it for each class and then registers the meta-types. That function must
 * have run before the engine loads a page that imports "Components" 1.0. Registration creates no
 * view model: which class serves which answer is decided separately by the makers given to
 * ComponentViewModelFactory, so a new kind is added in both places.
 */
#include "ComponentQmlTypes.h"

#include "model/content/answers/CheckInAnswer.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/entities/EntityValueItem.h"
#include "viewmodels/components/AudioComponentViewModel.h"
#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/components/CalendarComponentViewModel.h"
#include "viewmodels/components/ChainManagerComponentViewModel.h"
#include "viewmodels/components/CheckInComponentViewModel.h"
#include "viewmodels/components/DateComponentViewModel.h"
#include "viewmodels/components/DocumentComponentViewModel.h"
#include "viewmodels/components/ExternalCheckBoxViewModel.h"
#include "viewmodels/components/ExternalListViewModel.h"
#include "viewmodels/components/FloatComponentViewModel.h"
#include "viewmodels/components/GalleryComponentViewModel.h"
#include "viewmodels/components/GeneratorUinComponentViewModel.h"
#include "viewmodels/components/IntComponentViewModel.h"
#include "viewmodels/components/MultiChoicePhotoViewModel.h"
#include "viewmodels/components/MultiChoiceViewModel.h"
#include "viewmodels/components/PaperTemplatesComponentViewModel.h"
#include "viewmodels/components/QRCodeComponentViewModel.h"
#include "viewmodels/components/SingleChoicePhotoViewModel.h"
#include "viewmodels/components/SingleChoiceViewModel.h"
#include "viewmodels/components/StringComponentViewModel.h"
#include "viewmodels/components/TimeComponentViewModel.h"
#include "viewmodels/components/VideoComponentViewModel.h"

#include <QQmlEngine>

namespace {

// T must be a QObject class with its own Q_OBJECT macro, because the QML type is built from T's
// static meta-object. The name is what pages write, so changing it breaks the pages that use it.
template <typename T>
void registerComponent(const char *name)
{
    // The last argument is the error text QML reports when a page tries to instantiate the type;
    // naming the type, for instance to reach its enums, still works.
    qmlRegisterUncreatableType<T>("Components", 1, 0, name, QStringLiteral("Component Type"));
}

} // namespace

void registerComponentQmlTypes()
{
    // The flag lives as long as the process and is a plain bool without a lock, so two first calls
    // must not overlap.
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    // One line per kind, in the pages' registration order.
    registerComponent<BaseComponentViewModel>("BaseComponentViewModel");
    registerComponent<FloatComponentViewModel>("FloatComponentViewModel");
    registerComponent<IntComponentViewModel>("IntComponentViewModel");
    registerComponent<StringComponentViewModel>("StringComponentViewModel");
    registerComponent<MultiChoiceViewModel>("MultiChoiceViewModel");
    registerComponent<MultiChoicePhotoViewModel>("MultiChoicePhotoViewModel");
    registerComponent<SingleChoiceViewModel>("SingleChoiceViewModel");
    registerComponent<SingleChoicePhotoViewModel>("SingleChoicePhotoViewModel");
    registerComponent<AudioComponentViewModel>("AudioComponentViewModel");
    registerComponent<CalendarComponentViewModel>("CalendarComponentViewModel");
    registerComponent<TimeComponentViewModel>("TimeComponentViewModel");
    registerComponent<DateComponentViewModel>("DateComponentViewModel");
    registerComponent<CheckInComponentViewModel>("CheckInComponentViewModel");
    registerComponent<GalleryComponentViewModel>("GalleryComponentViewModel");
    registerComponent<ChainManagerComponentViewModel>("ChainManagerComponentViewModel");
    registerComponent<VideoComponentViewModel>("VideoComponentViewModel");
    registerComponent<DocumentComponentViewModel>("DocumentComponentViewModel");
    registerComponent<QRCodeComponentViewModel>("QRCodeComponentViewModel");
    registerComponent<PaperTemplatesComponentViewModel>("PaperTemplatesComponentViewModel");
    registerComponent<GeneratorUinComponentViewModel>("GeneratorUinComponentViewModel");
    registerComponent<ExternalListViewModel>("ExternalListViewModel");
    registerComponent<ExternalCheckBoxViewModel>("ExternalCheckBoxViewModel");

    // These are values, not QObjects. CheckInAnswer, for example, is the type of the
    // answerLiveData property of CheckInComponentViewModel. Registration at run time also lets
    // such a value travel through a queued signal.
    qRegisterMetaType<AttachmentItem>();
    qRegisterMetaType<CheckInAnswer>();
    qRegisterMetaType<EntityValueItem>();
    // The external lists' live answer reaches the pages as an array of objects.
    qRegisterMetaType<QList<QVariantMap>>("QList<QVariantMap>");
}
