#pragma once

#include "ChoiceFixture.h"
#include "EventWait.h"
#include "SendPageFixture.h"

#include <QTest>

/** What the tests of the values a page shows and has not stored read and do, as the page does. */
namespace ShownValues {

inline const QString addressesPath = QStringLiteral("/api/v3/addresses/");

/** The stored answer of the component as its text; "(none)" without one, "(empty)" for an empty one. */
inline QString storedText(SendPage::Fixture &fixture, int executionId, int chainId, int componentId, int position = 0)
{
    const boost::optional<ComponentItem> item =
        fixture.storage()->getComponentItem(executionId, chainId, position, componentId);
    if (!item || !item->answer)
        return QStringLiteral("(none)");
    const QString text = item->answer->stringAnswer();
    return text.isEmpty() ? QStringLiteral("(empty)") : text;
}

/** Opens the page's collection of the external choice and waits for its first page. */
inline bool loadCollection(SendPage::Fixture &fixture, QObject *field)
{
    fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200,
                              ChoiceFixture::page({{"a1", "Растениеводство"}, {"a2", "Животноводство"}}, 1));
    field->setProperty("isEditing", true);
    call(field, "loadStartPageValues");
    return QTest::qWaitFor([field] { return !field->property("loadingIsOngoing").toBool(); }, EventWait::limitMs)
        && call(field, "screenValuesSize").toInt() == 2;
}

} // namespace ShownValues
