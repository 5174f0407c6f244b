/*
 * Serves a list of subtitle lines to a view, one row per line. The colour is not stored with the
 * line: data works it out from the text at each request, by reading the answer that follows a
 * fixed key. New lines arrive as a whole through a model reset.
 */
#include "SubtitlesModel.h"

#include <QDebug>

namespace {
const QString kAnswerKey = QStringLiteral("Ответ:");
const QString kYesColor = QStringLiteral("#7ADF4B");
const QString kNoColor = QStringLiteral("#EF4C4C");
const QString kNotApplicableColor = QStringLiteral("#8A8A8A");
const QString kOtherColor = QStringLiteral("#FA8C16");
} // namespace

SubtitlesModel::SubtitlesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SubtitlesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_subtitles.size();
}

QVariant SubtitlesModel::data(const QModelIndex &index, int role) const
{
    // A view may ask with an index from before a reset, so the row is checked against the current
    // list.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_subtitles.size())
        return QVariant();
    const SubtitleItem &subtitle = m_subtitles.at(index.row());
    switch (role) {
    case NumberRole:
        return subtitle.number;
    case StartTimeRole:
        return subtitle.startTime;
    case EndTimeRole:
        return subtitle.endTime;
    case SubtitleTextRole:
        return subtitle.text;
    case SubtitleColorRole:
        return subtitleColor(subtitle.text);
    default:
        qWarning() << "Invalid role:" << role;
        return QVariant();
    }
}

QHash<int, QByteArray> SubtitlesModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles[NumberRole] = "number";
    roles[StartTimeRole] = "startTime";
    roles[EndTimeRole] = "endTime";
    roles[SubtitleTextRole] = "subtitleText";
    roles[SubtitleColorRole] = "subtitleColor";
    return roles;
}

void SubtitlesModel::setSubtitles(const QList<SubtitleItem> &subtitles)
{
    beginResetModel();
    // Handed its own list, the model skips the copy but still resets, so views read the rows
    // again.
    if (&subtitles != &m_subtitles)
        m_subtitles = subtitles;
    endResetModel();
}

QString SubtitlesModel::subtitleColor(const QString &text)
{
    const int key = text.indexOf(kAnswerKey);
    if (key < 0)
        return kOtherColor;
    // In "Ответ: да " the key is found at 0 and takes 6 characters; the rest, trimmed, is "да",
    // which gives green. The whole rest must match, so "Да, но позже" is orange. The key itself is
    // matched with its case.
    const QString answer = text.mid(key + kAnswerKey.size()).trimmed();
    if (answer.compare(QStringLiteral("Да"), Qt::CaseInsensitive) == 0)
        return kYesColor;
    if (answer.compare(QStringLiteral("Нет"), Qt::CaseInsensitive) == 0)
        return kNoColor;
    if (answer.compare(QStringLiteral("Не применимо"), Qt::CaseInsensitive) == 0)
        return kNotApplicableColor;
    return kOtherColor;
}
