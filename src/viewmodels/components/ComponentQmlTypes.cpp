#include "ComponentQmlTypes.h"

#include "model/content/answers/CheckInAnswer.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/entities/EntityValueItem.h"
#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/components/FloatComponentViewModel.h"
#include "viewmodels/components/ChainManagerComponentViewModel.h"
#include "viewmodels/components/GeneratorUinComponentViewModel.h"
#include "viewmodels/components/IntComponentViewModel.h"
#include "viewmodels/components/StringComponentViewModel.h"

#include <QQmlEngine>

namespace {

template <typename T>
void registerComponent(const char *name)
{
    qmlRegisterUncreatableType<T>("Components", 1, 0, name, QStringLiteral("Component Type"));
}

} // namespace

void registerComponentQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    // One line per kind, in the pages' registration order.
    registerComponent<BaseComponentViewModel>("BaseComponentViewModel");
    registerComponent<FloatComponentViewModel>("FloatComponentViewModel");
    registerComponent<GeneratorUinComponentViewModel>("GeneratorUinComponentViewModel");
    registerComponent<ChainManagerComponentViewModel>("ChainManagerComponentViewModel");
    registerComponent<IntComponentViewModel>("IntComponentViewModel");
    registerComponent<StringComponentViewModel>("StringComponentViewModel");

    qRegisterMetaType<AttachmentItem>();
    qRegisterMetaType<CheckInAnswer>();
    qRegisterMetaType<EntityValueItem>();
}
