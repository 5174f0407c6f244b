#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

/**
 * Keeps the program to one instance per session bus: a second start hands its arguments to the
 * running instance through this adaptor and ends.
 */
class ControlService : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "team.brisamontech.Telvarion")

public:
    /** Outcome of trying to take the service name. */
    enum class NameClaim {
        Claimed,         // this process owns the name now
        OwnedElsewhere,  // another instance owns it: forward the arguments and end
        NoBus,           // no usable session bus: run as the only instance
    };

    explicit ControlService(QObject *application);
    ~ControlService() override;

    static bool isServiceRegistered();
    /** Registers the service name for this process, atomically, so two starts cannot both win. */
    static NameClaim claimServiceName();
    static int sendApplicationArgs(const QStringList &arguments);

    /** The arguments without argument 0 when it is the program's own path. */
    static QStringList applicationArguments(QStringList arguments, const QString &applicationFilePath);

    static QString serviceName();
    static QString objectPath();
    static QString interfaceName();
    static QString argumentsMethodName();
    static QString wakeUpMethodName();
    static QString noGuiSwitch();

signals:
    void showGui();

public slots:
    void handleApplicationArgs(const QStringList &arguments);
    void handleApplicationWakeUp();
};
