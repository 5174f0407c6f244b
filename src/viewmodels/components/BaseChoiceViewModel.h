#pragma once

#include "viewmodels/components/BaseEditComponentViewModel.h"

#include "model/content/entities/EntityValueItem.h"

#include <QList>
#include <QSharedPointer>
#include <QVariant>
#include <QVariantList>

class BaseChoiceAnswer;

/**
 * The base of the choice kinds whose values come with the component: the rows the page draws (sorted
 * by position, restricted by the value filter, marked by the answer), the search and show-all
 * actions, and the live answer, the ids of the chosen values. The rows share the record's value
 * objects, so a mark written here is seen by every holder of the record.
 */
class BaseChoiceViewModel : public BaseEditComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantList answerLiveData READ answerLiveData NOTIFY answerLiveDataChanged)
    Q_PROPERTY(bool isSearchAndShowAllButtonVisible READ isSearchAndShowAllButtonVisible NOTIFY
                   isSearchAndShowAllButtonVisibleChanged)

public:
    BaseChoiceViewModel(const ComponentItem &item, const QuestionPath &path, const QVariantList &answerValues,
                        TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                        TaskStateManager *taskStateManager);

    Q_INVOKABLE int screenValuesSize() const { return m_screenValues.size(); }
    Q_INVOKABLE QString screenValuesName(int index) const;
    /** An invalid variant for a row that is not shown. */
    Q_INVOKABLE QVariant screenValuesId(int index) const;
    Q_INVOKABLE int screenValuesPosition(int index) const;
    Q_INVOKABLE bool screenValuesIsChecked(int index) const;
    Q_INVOKABLE bool screenValuesReadOnly(int index) const;
    Q_INVOKABLE void showAllChooserObjects();
    /** The values whose title contains the query, whatever the case. */
    Q_INVOKABLE void onQuerySearch(const QString &query);
    /** The chosen values alone when there are any, otherwise the last full or searched list. */
    Q_INVOKABLE void updateVisibleLists();
    Q_INVOKABLE int getNonCollapsedSizeList() const { return m_nonCollapsedSizeList; }
    /** The tap on a row changes the rows' marks. */
    Q_INVOKABLE virtual void onCheckedChooser(int pos) = 0;
    /** Applies the live answer and saves. */
    Q_INVOKABLE virtual void onSaveButtonClicked();

public slots:
    /** The tap on a row changes the live answer. */
    virtual void setAnswerLiveData(int index) = 0;
    QVariantList answerLiveData() const { return m_answerLiveData; }
    bool isSearchAndShowAllButtonVisible() const { return m_isSearchAndShowAllButtonVisible; }

signals:
    void answerLiveDataChanged();
    void elementsChanged();
    void isSearchAndShowAllButtonVisibleChanged();
    void clearSearchField();
    void setAnswerColor(const QVariant &answer, const QString &color);

protected:
    Q_INVOKABLE [[nodiscard]] bool clearComponentItem() override;
    /** The save button's save: the live answer applied, then stored. */
    void saveShownValue() override { onSaveButtonClicked(); }
    /** The live answer and the rows' marks follow the new record's answer. */
    void takeComponentItem(const ComponentItem &item) override;
    /** The live answer, the ids of the values the field shows chosen. */
    QVariant shownValue() const override { return m_answerLiveData; }
    /** The ids the new record still offers are chosen again, over its answer, and the rows marked so. */
    void showAgain(const QVariant &shown) override;

    /** Copies the live answer into the record's answer when it is of the subclass's kind. */
    virtual void applyAnswerLiveData() = 0;

    /** The record's choice answer; null without one. */
    BaseChoiceAnswer *choiceAnswer() const;
    /** The shown row at the index; null, with a warning, for an index no row has. */
    QSharedPointer<EntityValueItem> screenRow(int index, const char *caller) const;
    /** The live answer becomes the row's id alone; false for a row that is not shown. */
    bool chooseOnly(int index);
    /** Adds the row's id to the live answer, or removes its first copy; false for a row that is not shown. */
    bool toggleChosen(int index);
    /** Marks the row as the only chosen one. */
    void markOnly(int pos);
    /** Flips the row's mark. */
    void flipMark(int pos);
    /** The size of the answer's ids when the answer is of the kind, else 0. */
    int savedSize(int ownTypeId) const;
    /** Writes the live answer into the answer when it is of the kind. */
    void applyTo(int ownTypeId);
    /** Photo url number attachmentNumber of the row; "" with a warning when there is none. */
    QString photoPath(int index, int attachmentNumber) const;
    /** The number of photos of the row; 0 with a warning for a row that is not shown. */
    int photoCount(int index) const;
    /** The ids of the record's choice answer as integers, the way the photo kinds hold them. */
    static QList<int> answerIntIds(const ComponentItem &item);
    static QVariantList toVariantIds(const QList<int> &ids);

    QVariantList m_answerLiveData;

private:
    QList<QSharedPointer<EntityValueItem>> markedValues() const;
    static QList<QSharedPointer<EntityValueItem>> checkedValues(const QList<QSharedPointer<EntityValueItem>> &values);
    void announceAnswerChange();

    int m_nonCollapsedSizeList = 9;
    QList<QSharedPointer<EntityValueItem>> m_chooserObjects;
    QList<QSharedPointer<EntityValueItem>> m_screenValues;
    bool m_isSearchAndShowAllButtonVisible = false;
};
