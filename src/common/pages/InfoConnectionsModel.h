#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

/** Messages to the user and the busy indicator; the pages own the look and only listen. */
class InfoConnectionsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isBlockInput READ isBlockInput NOTIFY isBlockInputChanged)

public:
    enum MessageType { INFO = 0, WARNING = 1, ERROR = 2, RED_ERROR = 3 };
    Q_ENUM(MessageType)

    explicit InfoConnectionsModel(QObject *parent = nullptr);

    Q_INVOKABLE void showInfoMessageUi(const QString &message);
    Q_INVOKABLE void showWarningMessageUi(const QString &message);
    Q_INVOKABLE void showErrorMessageUi(const QString &message);
    Q_INVOKABLE void showRedErrorMessageUi(const QString &message);
    Q_INVOKABLE void showInfoVksMessageUi(const QString &message);
    Q_INVOKABLE void showErrorVksMessageUi(const QString &message);
    Q_INVOKABLE void showBusyIndicatorUi();
    Q_INVOKABLE void hideBusyIndicatorUi();
    Q_INVOKABLE bool isBlockInput() const { return m_isBlockInput; }

    /** A phone notification with this body; tapping it brings the program to the front. Each replaces the last. */
    void showSystemNotification(const QString &body);
    /** The notification action that brings the program to the front; built once per process. */
    static QVariant openAppAction();

signals:
    void showMessage(QString message, InfoConnectionsModel::MessageType type = INFO);
    void showVksMessage(QString message, InfoConnectionsModel::MessageType type = INFO);
    void showBusyIndicator();
    void hideBusyIndicator();
    void isBlockInputChanged();

private:
    bool m_isBlockInput = false;
    // Busy work nests; the indicator goes when the outermost piece ends.
    int m_busyCount = 0;
};
