#include "FieldViewModelsExit.h"

#include "viewmodels/components/BaseComponentViewModel.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

/** The context holds the view models through the face it needs; every one of them is a component view model. */
BaseComponentViewModel *viewModelOf(const std::unique_ptr<IComponentViewModel> &entry)
{
    return static_cast<BaseComponentViewModel *>(entry.get());
}

QString text(const char *source)
{
    return QCoreApplication::translate("ComponentsViewModel", source);
}

} // namespace

FieldViewModelsExit::FieldViewModelsExit(ComponentViewModels *shown)
    : m_shown(shown)
{
}

FieldViewModelsExit::RefusedValues FieldViewModelsExit::store(Asked asked) const
{
    // Every kind answers for itself whether its field shows a value not stored: one rule for typed text, picks,
    // ticks and choices. Guarded: a save's patch may delete the view models of components its answer hides.
    QList<QPointer<BaseComponentViewModel>> waiting;
    for (const std::unique_ptr<IComponentViewModel> &entry : *m_shown) {
        BaseComponentViewModel *viewModel = viewModelOf(entry);
        if (viewModel && (asked == Asked::ForSend ? viewModel->hasUnstoredValue() : viewModel->hasValueToKeep()))
            waiting.append(viewModel);
    }
    RefusedValues refused;
    for (const QPointer<BaseComponentViewModel> &viewModel : waiting) {
        if (!viewModel)
            continue;
        const QString header = viewModel->componentHeader();
        if (!viewModel->storeShownValue())
            refused.append({header, viewModel});
    }
    return refused;
}

bool FieldViewModelsExit::showsWaiting() const
{
    for (const std::unique_ptr<IComponentViewModel> &entry : *m_shown) {
        const BaseComponentViewModel *viewModel = viewModelOf(entry);
        if (viewModel && viewModel->hasValueToKeep())
            return true;
    }
    return false;
}

QStringList FieldViewModelsExit::shownHeaders(const RefusedValues &refused)
{
    QStringList headers;
    for (const RefusedValue &value : refused) {
        if (value.second)
            headers << value.first;
    }
    return headers;
}

QStringList FieldViewModelsExit::storeOrKeep() const
{
    // Nothing waits for the page to be shown again: what cannot be stored is kept with its field, in the data of the
    // inspector who left it, and shown there at the next opening. A field a save since hid went out through the
    // exit already.
    store(Asked::ForLeaving);
    return keepWaiting(*m_shown);
}

QStringList FieldViewModelsExit::keepWaiting(const ComponentViewModels &going)
{
    QStringList lost;
    for (const std::unique_ptr<IComponentViewModel> &entry : going) {
        BaseComponentViewModel *viewModel = viewModelOf(entry);
        if (!viewModel || !viewModel->hasValueToKeep() || viewModel->isKeptAsShown())
            continue;
        if (viewModel->keepShownValue())
            continue;
        qWarning() << "The value of" << viewModel->componentItem().key << "was neither stored nor kept";
        lost << viewModel->componentHeader();
    }
    return lost;
}

QStringList FieldViewModelsExit::namedFields(const QStringList &headers)
{
    QStringList named;
    for (const QString &header : headers) {
        if (!header.trimmed().isEmpty())
            named << QStringLiteral("«%1»").arg(header.trimmed());
    }
    return named;
}

QString FieldViewModelsExit::notKeptText(const QStringList &headers)
{
    const QStringList named = namedFields(headers);
    if (named.isEmpty())
        return text("Введённое значение не удалось ни сохранить, ни оставить на телефоне: проверьте свободное место.");
    return text("Не удалось ни сохранить, ни оставить на телефоне значения полей: %1. Проверьте свободное место.")
        .arg(named.join(QStringLiteral(", ")));
}

QString FieldViewModelsExit::notStoredOnLeavingText(const QStringList &headers)
{
    const QStringList named = namedFields(headers);
    if (named.isEmpty())
        return text("Введённое значение не сохранено. Исправьте отмеченное поле, чтобы перейти дальше.");
    if (named.size() == 1)
        return text("Значение поля %1 не сохранено. Исправьте его, чтобы перейти дальше.").arg(named.first());
    return text("Значения полей %1 не сохранены. Исправьте их, чтобы перейти дальше.")
        .arg(named.join(QStringLiteral(", ")));
}
