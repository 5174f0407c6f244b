#pragma once

#include "viewmodels/components/BaseComponentViewModel.h"

/**
 * The base of the components whose value the inspector types, picks or records: the page raises the
 * editing flag while the inspector works on the component (state in progress in the graph), and every
 * save ends the editing and announces saved.
 */
class BaseEditComponentViewModel : public BaseComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool isEditing READ isEditing WRITE setIsEditing NOTIFY isEditingChanged)

public:
    // The list comes before the graph here, the other way round than in the root base.
    BaseEditComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                               TaskProgressInteractor *interactor, ComponentsViewModel *componentsViewModel,
                               TaskStateManager *taskStateManager);

    /**
     * Stores the emptied answer the subclass put into the record, then announces it like a save. When it
     * was not stored nothing is announced: the page is told, and the stored answer and the state stay.
     */
    [[nodiscard]] bool clearComponentItem() override;
    void save() override;
    [[nodiscard]] bool onlySaveToDb() override;

    /** False when read-only or done; a component without state is ready to edit. */
    Q_INVOKABLE virtual bool isNeedShowAsReadyToEdit();
    Q_INVOKABLE virtual bool noConfirm();

    bool isEditing() const { return m_isEditing; }

public slots:
    void setIsEditing(bool isEditing);

signals:
    void isEditingChanged();

protected:
    void takeComponentItem(const ComponentItem &item) override;
    /**
     * The check every typed kind runs before it stores: the error text is cleared, an empty text
     * passes unchecked, any other text passes when the record's answer checks out.
     */
    bool passesSaveCheck(const QString &text, int ownTypeId);
    /** The base save announced with saved; false, with nothing announced, when nothing was stored. */
    [[nodiscard]] bool saveAndAnnounce();

    bool m_isEditing = false;
};
