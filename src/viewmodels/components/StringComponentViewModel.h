#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <boost/optional.hpp>

#include <QVariantList>

/**
 * A free text typed by the inspector. For components with the configured codes, inside an activity
 * execution of an appeal, it offers the texts already saved into the same component for that appeal.
 */
class StringComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)

public:
    StringComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                             TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                             TaskStateManager *taskStateManager);

    /** The factory's maker: the text of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    void setAnswerLiveData(const QString &text);
    [[nodiscard]] bool clearComponentItem() override;

    Q_INVOKABLE bool quickInputAvailable() const;
    /** The texts saved for this appeal and component, oldest first; empty without quick input. */
    Q_INVOKABLE QVariantList quickInputComponentData() const;

public slots:
    QString answerLiveData() const { return m_answerLiveData; }
    bool validate(const QString &answer);
    void save() override;
    [[nodiscard]] bool onlySaveToDb() override;
    QString placeholder() const;
    QString hintText() const;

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
    void setUpQuickInput();

    QString m_answerLiveData;
    boost::optional<QString> m_appealId;
};
