#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"

/**
 * What the integer and decimal components share: the typed text, the check and save around the
 * typed answer that each kind reads from the text in its own way, and the unit shown after it.
 */
class BaseNumberComponentViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)

public:
    BaseNumberComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &answer,
                                 TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                                 TaskStateManager *taskStateManager, int ownTypeId);

    /** Emits on every write, also of the same text. */
    virtual void setAnswerLiveData(const QString &text);
    [[nodiscard]] bool clearComponentItem() override;

public slots:
    QString answerLiveData() const { return m_answerLiveData; }
    /** Applies and checks the text; saves nothing. */
    bool validate(const QString &answer);
    void save() override;
    [[nodiscard]] bool onlySaveToDb() override;
    QString placeholder() const;
    QString hintText() const;
    bool hasInputDimension() const { return m_componentItem.hasInputDimension; }
    QString inputDimension() const { return m_componentItem.inputDimensionValue; }

signals:
    void answerLiveDataChanged();

protected:
    /** What the answer is built for: the kinds read an empty or unreadable text differently. */
    enum class Reading { ForCheck, ForSave, Cleared };

    /** Puts the kind's answer, read from the text as asked, into the record. */
    virtual void buildAnswer(Reading reading) = 0;
    /** The text the field shows for the record's answer, as the kind writes its number. */
    virtual QString recordText() const = 0;
    void showRecordAnswer() override;
    QJsonValue keptValue() const override { return m_answerLiveData; }
    void showKept(const QJsonValue &kept) override;

    QString m_answerLiveData;

private:
    const int m_ownTypeId;
};
