/*
 * Drives an InfoConnectionsModel through its message and busy indicator methods and records the
 * signals it emits. Every slot creates its own model and connects to it before the first call,
 * since earlier signals would be missed. Signals are checked for their order and arguments as well
 * as their number.
 */
#include "TestRegistry.h"

#include "MessageCatcher.h"
#include "common/pages/InfoConnectionsModel.h"

#include <QSignalSpy>
#include <QTest>

class InfoConnectionsModelTest : public QObject
{
    Q_OBJECT

private slots:
    void eachMessageMethodSendsItsKindOnItsSignal()
    {
        using Type = InfoConnectionsModel::MessageType;
        InfoConnectionsModel model;
        QSignalSpy messages(&model, &InfoConnectionsModel::showMessage);
        QSignalSpy vks(&model, &InfoConnectionsModel::showVksMessage);
        MessageCatcher catcher;

        model.showInfoMessageUi("i");
        model.showWarningMessageUi("w");
        model.showErrorMessageUi("e");
        model.showRedErrorMessageUi("r");
        model.showInfoVksMessageUi("vi");
        model.showErrorVksMessageUi("ve");

        // The kinds stand in the order of the calls above. Argument 1 of the signal is the type,
        // argument 0 the text.
        const QList<Type> kinds{Type::INFO, Type::WARNING, Type::ERROR, Type::RED_ERROR};
        QCOMPARE(messages.count(), kinds.size());
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(messages.at(i).at(1).value<Type>(), kinds.at(i));
        // The two VKS messages arrive on their own signal and must not add to the four counted
        // before.
        QCOMPARE(vks.count(), 2);
        QCOMPARE(vks.at(0).at(1).value<Type>(), Type::INFO);
        QCOMPARE(vks.at(1).at(1).value<Type>(), Type::ERROR);
        // Each of the six calls logs one warning, even those that show a plain information.
        QCOMPARE(catcher.count(QtWarningMsg), 6);
        QVERIFY(catcher.contains(QStringLiteral("message: \"w\"")));
        QVERIFY(catcher.contains(QStringLiteral("ВКС | message: \"ve\"")));
    }

    void theMessageAloneIsAnInfo()
    {
        InfoConnectionsModel model;
        QSignalSpy messages(&model, &InfoConnectionsModel::showMessage);
        // Calls the signal by name with the text alone, so the type has to come from its default
        // argument.
        QVERIFY(QMetaObject::invokeMethod(&model, "showMessage", Q_ARG(QString, "alone")));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(1).value<InfoConnectionsModel::MessageType>(), InfoConnectionsModel::INFO);
    }

    void busyIndicatorNests()
    {
        InfoConnectionsModel model;
        QStringList events;
        connect(&model, &InfoConnectionsModel::showBusyIndicator, this, [&] { events << "show"; });
        connect(&model, &InfoConnectionsModel::hideBusyIndicator, this, [&] { events << "hide"; });
        // The state is read while the signal is being handled, so the flag must already be updated
        // when the signal goes out.
        connect(&model, &InfoConnectionsModel::isBlockInputChanged, this,
                [&] { events << (model.isBlockInput() ? "blocked" : "free"); });

        // A hide without a matching show must change nothing.
        model.hideBusyIndicatorUi();
        QVERIFY(events.isEmpty());
        model.showBusyIndicatorUi();
        model.showBusyIndicatorUi();
        model.hideBusyIndicatorUi();
        QVERIFY(model.isBlockInput());
        // This hide matches the first show, so it alone emits "free" and "hide". The next one is
        // surplus; if it pushed a counter below zero, the show after it would not emit "show" and
        // "blocked" again.
        model.hideBusyIndicatorUi();
        model.hideBusyIndicatorUi();
        model.showBusyIndicatorUi();
        QCOMPARE(events, QStringList({"show", "blocked", "free", "hide", "show", "blocked"}));
    }
};

TELVARION_TEST(InfoConnectionsModelTest)
#include "InfoConnectionsModelTest.moc"
