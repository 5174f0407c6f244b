#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** A time picked on the page; saved at once, as picked, without a check. */
class TimeComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)

public:
    TimeComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                           TaskProgressInteractor *interactor, TaskStateManager *taskStateManager,
                           ComponentsViewModel *componentsViewModel);

    /** The factory's maker: the stored text unchanged. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    void setAnswerLiveData(const QString &text);
    [[nodiscard]] bool clearComponentItem() override;

    Q_INVOKABLE void onTimePick(const QString &time);
    Q_INVOKABLE void clearTime();

public slots:
    QString answerLiveData() const { return m_answerLiveData; }

signals:
    void answerLiveDataChanged();

protected:
    QJsonValue keptValue() const override { return m_answerLiveData; }
    void showKept(const QJsonValue &kept) override;
    /** The pick's road with the text shown. */
    void saveShownValue() override { onTimePick(QString(m_answerLiveData)); }
    void showRecordAnswer() override;

private:
    /** The text the field shows for the record's answer. */
    static QString textOf(const ComponentItem &item);
    void buildAnswer();

    QString m_answerLiveData;
};
