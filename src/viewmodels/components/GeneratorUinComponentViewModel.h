#pragma once

#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

/**
 * A payment identifier the device makes up itself from the component's kbk or urn, the time, a
 * random part and a check digit. A component without one gets one on creation, stored at once.
 */
class GeneratorUinComponentViewModel : public BaseComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString answerLiveData READ answerLiveData WRITE setAnswerLiveData NOTIFY answerLiveDataChanged)

public:
    GeneratorUinComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QString &storedText,
                                   TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                                   TaskStateManager *taskStateManager);

    /** The factory's maker: the text of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    void setAnswerLiveData(const QString &text);
    [[nodiscard]] bool clearComponentItem() override;
    bool takeAnswerMadeOnCreation() override;

    /** Builds a fresh number, stores it and the graph's states at once: the inspector asked for it. */
    Q_INVOKABLE bool generateNewUin();

    /** The check digit of the text: weights 1..10 mod 11, a second pass shifted by two on 10. */
    static int checkDigit(const QString &text);
    /** The prefix, seconds, random part and check digit; null without kbk and urn. */
    QString buildUin();
    /** What the field says of a number typed where the task gives neither kbk nor urn: no number is taken there. */
    static QString noPrefixText();

public slots:
    QString answerLiveData() const { return m_answerLiveData; }
    bool validate(const QString &answer);
    void save() override;
    [[nodiscard]] bool onlySaveToDb() override;

signals:
    void answerLiveDataChanged();

protected:
    void showRecordAnswer() override;
    QJsonValue keptValue() const override { return m_answerLiveData; }
    void showKept(const QJsonValue &kept) override;
    QString keptValueText() const override;

private:
    /** Who asks for a new number: the field, which makes one at its creation, or the inspector. */
    enum class AskedBy
    {
        Field,
        Inspector,
    };

    /**
     * Builds a fresh number, stores it and the graph's states at once. One the field makes goes with the task as
     * unsent work, for the server holds none for the field; where the server holds a newer copy, the server's number
     * goes over it when that copy is joined. An empty one (the task gives neither kbk nor urn) waits for nothing.
     */
    bool makeUin(AskedBy asker);
    /** The text the field shows for the record's answer. */
    static QString textOf(const ComponentItem &item);
    bool validateAnswer();
    void buildAnswer();
    static int randomNumber(int lowest, int highest);

    QString m_answerLiveData;
    bool m_storedOnCreation = false;
};
