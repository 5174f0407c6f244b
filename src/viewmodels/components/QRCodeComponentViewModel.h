#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/** The text of a scanned or typed code; a non-empty text is checked against the component's rule. */
class QRCodeComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)

public:
    QRCodeComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                             TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                             TaskStateManager *taskStateManager);

    /** The factory's maker: the stored text unchanged. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    void setAnswerLiveData(const QString &text);
    [[nodiscard]] bool clearComponentItem() override;

public slots:
    QString answerLiveData() const { return m_answerLiveData; }
    void save() override;

signals:
    void answerLiveDataChanged();

protected:
    void showRecordAnswer() override;
    QJsonValue keptValue() const override { return m_answerLiveData; }
    void showKept(const QJsonValue &kept) override;

private:
    /** The text the field shows for the record's answer. */
    static QString textOf(const ComponentItem &item);
    void buildAnswer();

    QString m_answerLiveData;
};
