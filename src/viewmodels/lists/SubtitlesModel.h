#pragma once

#include "model/tasks/documents/SubtitleItem.h"

#include <QAbstractListModel>
#include <QList>

/** The lines of a recorded conference's subtitles, each coloured by the answer it names. */
class SubtitlesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        NumberRole = Qt::UserRole + 1,
        StartTimeRole,
        EndTimeRole,
        SubtitleTextRole,
        SubtitleColorRole,
    };

    explicit SubtitlesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /** Always resets the model, also for the list it already shows. */
    void setSubtitles(const QList<SubtitleItem> &subtitles);

    /** The colour of a line: green yes, red no, grey not applicable, orange anything else. */
    static QString subtitleColor(const QString &text);

private:
    QList<SubtitleItem> m_subtitles;
};
