#pragma once

#include "engine/answers/ValidationItem.h"
#include "engine/answers/ValidationResult.h"
#include "model/content/answers/AnswerGeoData.h"

#include <boost/optional.hpp>

#include <QString>

/**
 * The typed answer of one component, held through QSharedPointer. Consumers switch on typeId() and
 * cast to the concrete class to read its members.
 */
class Answer
{
public:
    /** Also the case number of the component view model factory. */
    enum TypeId : int {
        Audio = 0,
        Date = 1,
        Calendar = 2,
        Time = 3,
        Float = 4,
        Gallery = 5,
        Geo = 6,
        Int = 7,
        MultiChoice = 8,
        MultiChoicePhoto = 9,
        Polygon = 10,
        SingleChoice = 11,
        SingleChoicePhoto = 12,
        String = 13,
        Video = 14,
        Track = 15,
        WriteTrack = 16,
        FileDocument = 17,
        QRCode = 18,
        PaperTemplates = 19,
        Confirm = 20,
        GeneratorUin = 21,
        ExternalList = 22,
        ExternalCheckBox = 23,
        Address = 24,
        ChainManager = 25,
    };

    virtual ~Answer();

    virtual ValidationResult validate() const = 0;
    virtual int typeId() const = 0;
    virtual bool isEmpty() const = 0;
    /** A null text unless the kind has a text form. */
    virtual QString stringAnswer() const;

    /** Where the answer was given; set when attachments change, stored with the answer. */
    AnswerGeoData geoData;

protected:
    Answer() = default;
    Answer(const Answer &) = default;
    Answer &operator=(const Answer &) = default;

    /** A rule's own error text, when it has one, replaces the check's message, valid or not. */
    static ValidationResult result(bool isValid, const QString &message, const ValidationItem *rule);
    static ValidationResult result(bool isValid, const QString &message, const boost::optional<ValidationItem> &rule)
    {
        return result(isValid, message, rule ? &*rule : nullptr);
    }
};
