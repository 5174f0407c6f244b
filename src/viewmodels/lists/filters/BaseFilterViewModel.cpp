#include "BaseFilterViewModel.h"

BaseFilterViewModel::BaseFilterViewModel(int filterId, const QString &title)
    : m_title(title)
    , m_filterId(filterId)
{
}
