#pragma once

#include "model/content/attachments/ComponentIdItem.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cmath>

/**
 * Work in flight with a file, kept from its start until the file is attached (or sent) where it belongs, or refused
 * with a word to the inspector: a run or a sign-in that ends before either leaves it for the owner's next start or
 * sign-in. Recordings were the first such work, hence the name; camera shots and violation uploads are kept the
 * same way.
 */
struct AudioRecordingEntry
{
    /** What the file is on its way to. An entry of an older release names no kind: it is a recording. */
    enum class Kind { Audio = 0, Photo = 1, Video = 2, ViolationFile = 3 };

    Kind kind = Kind::Audio;
    /** The component the file goes to (a recording or a camera shot). */
    ComponentIdItem key;
    QString filePath;
    /** The name the owner's data is set aside under (its shelf key); empty without a sign-in. */
    QString account;
    /** A violation's upload: the violation the file is sent to, and the document's description. */
    QString violationId;
    QString description;
    /** A violation photo's place, NaN when the shot had none. */
    double longitude = NAN;
    double latitude = NAN;
    /** A violation video's route while it was shot, as longitude and latitude pairs in their order; empty without. */
    QList<QPair<double, double>> track;
    /**
     * A violation's upload the server took when its sign-in had ended: the document it made. Nothing is sent again;
     * the owner is told at the next sign-in.
     */
    QString deliveredDocumentId;

    bool operator==(const AudioRecordingEntry &other) const
    {
        const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
        return kind == other.kind && key == other.key && filePath == other.filePath && account == other.account
            && violationId == other.violationId && description == other.description
            && same(longitude, other.longitude) && same(latitude, other.latitude) && track == other.track
            && deliveredDocumentId == other.deliveredDocumentId;
    }
};
