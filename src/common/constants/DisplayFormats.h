/*
 * Supplies fixed patterns for showing dates and times, and two ordered lists from which filters
 * offer their choices. In both lists the order matters: a slider position is an index into the
 * distance points, and the regions appear in the order of their names rather than of their codes,
 * so 22 comes first and 1 much later. The distance list is put together by small local helpers
 * that add one range after another, while the region list is written out in full. Inserting or
 * removing an entry shifts the index of those behind it.
 */
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

// Fixed date patterns and the choice lists of the distance slider and the region filter.

namespace PlanningFormats {
inline const QString date = QStringLiteral("dd.MM.yyyy");
// Without an AM/PM mark in the pattern, h counts from 0 to 23 and has no leading zero: 9:05 or
// 14:30.
inline const QString time = QStringLiteral("h:mm");
/** Planned start date ("dd MMM yyyy"), start and end time ("h:mm") and the relative day text. */
inline const QString plannedTimeText = QStringLiteral("%1, %2 - %3 %4");
} // namespace PlanningFormats

namespace DistanceSlider {
/** (title, metres); position 0 means no distance filter. Titles are translated. */
inline const QList<QPair<QString, int>> points = [] {
    const auto title = [](const QString &text) {
        // The source text goes in as UTF-8 because translate takes a char pointer. The temporary
        // byte array lives until the call has returned, so the pointer stays valid.
        return QCoreApplication::translate("SliderFilterViewModel", text.toUtf8().constData());
    };
    QList<QPair<QString, int>> list;
    // Must be appended first to take position 0. Its -1 is a marker, not a distance, and has to be
    // tested before the number is compared with real metres.
    list.append({title(QStringLiteral("Не учитывать")), -1});
    // Both ends are included, provided the span is a multiple of the step; otherwise the last
    // value stays below the upper end. The step must be positive or the loop would not finish.
    const auto addMetres = [&](int from, int to, int step) {
        for (int metres = from; metres <= to; metres += step)
            list.append({title(QStringLiteral("%1 м").arg(metres)), metres});
    };
    // The bounds and the stored number are metres here too; kilometres appear only in the title.
    // Dividing by 1000.0 keeps the fraction: 12500 is shown as 12.5, where a whole-number division
    // would give 12, and 2000 is shown as plain 2.
    const auto addKilometres = [&](int from, int to, int step) {
        for (int metres = from; metres <= to; metres += step)
            list.append({title(QStringLiteral("%1 км").arg(QString::number(metres / 1000.0))), metres});
    };
    // Twenty entries, 10 to 200 metres, at positions 1 to 20.
    addMetres(10, 200, 10);
    // Starts one step of 50 above the previous end, so 200 is not listed twice. It adds six
    // entries, at positions 21 to 26.
    addMetres(250, 500, 50);
    // Five entries, at positions 27 to 31; the last is still titled in metres, as 1000 rather than
    // 1 kilometre.
    addMetres(600, 1000, 100);
    // Nine entries, 2 to 10 kilometres, at positions 32 to 40.
    addKilometres(2000, 10000, 1000);
    // Sixteen entries, at positions 41 to 56. The ranges are added in rising order, so a higher
    // slider position stands for a longer distance.
    addKilometres(12500, 50000, 2500);
    // The list holds 57 entries: the one without a filter and 56 distances, so the highest valid
    // position is 56.
    return list;
}();
} // namespace DistanceSlider

namespace Regions {
/** (region code, name) in the order the region filter offers them; the filter uses the names. */
inline const QList<QPair<int, QString>> names = {
    {22, QStringLiteral("Алтайский край")},
    {28, QStringLiteral("Амурская область")},
    {29, QStringLiteral("Архангельская область")},
    {30, QStringLiteral("Астраханская область")},
    {31, QStringLiteral("Белгородская область")},
    {32, QStringLiteral("Брянская область")},
    {33, QStringLiteral("Владимирская область")},
    {34, QStringLiteral("Волгоградская область")},
    {35, QStringLiteral("Вологодская область")},
    {36, QStringLiteral("Воронежская область")},
    {77, QStringLiteral("город федерального значения Москва")},
    {78, QStringLiteral("город федерального значения Санкт-Петербург")},
    {92, QStringLiteral("город федерального значения Севастополь")},
    {93, QStringLiteral("Донецкая Народная Республика")},
    {79, QStringLiteral("Еврейская автономная область")},
    {75, QStringLiteral("Забайкальский край")},
    {90, QStringLiteral("Запорожская область")},
    {37, QStringLiteral("Ивановская область")},
    {99, QStringLiteral("Иные территории,включая город и космодром Байконур")},
    {38, QStringLiteral("Иркутская область")},
    {7, QStringLiteral("Кабардино-Балкарская Республика")},
    {39, QStringLiteral("Калининградская область")},
    {40, QStringLiteral("Калужская область")},
    {41, QStringLiteral("Камчатский край")},
    {9, QStringLiteral("Карачаево-Черкесская Республика")},
    {42, QStringLiteral("Кемеровская область — Кузбасс")},
    {43, QStringLiteral("Кировская область")},
    {44, QStringLiteral("Костромская область")},
    {23, QStringLiteral("Краснодарский край")},
    {24, QStringLiteral("Красноярский край")},
    {45, QStringLiteral("Курганская область")},
    {46, QStringLiteral("Курская область")},
    {47, QStringLiteral("Ленинградская область")},
    {48, QStringLiteral("Липецкая область")},
    {94, QStringLiteral("Луганская Народная Республика")},
    {49, QStringLiteral("Магаданская область")},
    {50, QStringLiteral("Московская область")},
    {51, QStringLiteral("Мурманская область")},
    {83, QStringLiteral("Ненецкий автономный округ")},
    {52, QStringLiteral("Нижегородская область")},
    {53, QStringLiteral("Новгородская область")},
    {54, QStringLiteral("Новосибирская область")},
    {55, QStringLiteral("Омская область")},
    {56, QStringLiteral("Оренбургская область")},
    {57, QStringLiteral("Орловская область")},
    {58, QStringLiteral("Пензенская область")},
    {59, QStringLiteral("Пермский край")},
    {25, QStringLiteral("Приморский край")},
    {60, QStringLiteral("Псковская область")},
    {1, QStringLiteral("Республика Адыгея (Адыгея)")},
    {4, QStringLiteral("Республика Алтай")},
    {2, QStringLiteral("Республика Башкортостан")},
    {3, QStringLiteral("Республика Бурятия")},
    {5, QStringLiteral("Республика Дагестан")},
    {6, QStringLiteral("Республика Ингушетия")},
    {8, QStringLiteral("Республика Калмыкия")},
    {10, QStringLiteral("Республика Карелия")},
    {11, QStringLiteral("Республика Коми")},
    {91, QStringLiteral("Республика Крым")},
    {12, QStringLiteral("Республика Марий Эл")},
    {13, QStringLiteral("Республика Мордовия")},
    {14, QStringLiteral("Республика Саха (Якутия)")},
    {15, QStringLiteral("Республика Северная Осетия — Алания")},
    {16, QStringLiteral("Республика Татарстан (Татарстан)")},
    {17, QStringLiteral("Республика Тыва")},
    {19, QStringLiteral("Республика Хакасия")},
    {61, QStringLiteral("Ростовская область")},
    {62, QStringLiteral("Рязанская область")},
    {63, QStringLiteral("Самарская область")},
    {64, QStringLiteral("Саратовская область")},
    {65, QStringLiteral("Сахалинская область")},
    {66, QStringLiteral("Свердловская область")},
    {67, QStringLiteral("Смоленская область")},
    {26, QStringLiteral("Ставропольский край")},
    {68, QStringLiteral("Тамбовская область")},
    {69, QStringLiteral("Тверская область")},
    {70, QStringLiteral("Томская область")},
    {71, QStringLiteral("Тульская область")},
    {72, QStringLiteral("Тюменская область")},
    {18, QStringLiteral("Удмуртская Республика")},
    {73, QStringLiteral("Ульяновская область")},
    {27, QStringLiteral("Хабаровский край")},
    {86, QStringLiteral("Ханты-Мансийский автономный округ — Югра")},
    {95, QStringLiteral("Херсонская область")},
    {74, QStringLiteral("Челябинская область")},
    {20, QStringLiteral("Чеченская Республика")},
    {21, QStringLiteral("Чувашская Республика — Чувашия")},
    {87, QStringLiteral("Чукотский автономный округ")},
    {89, QStringLiteral("Ямало-Ненецкий автономный округ")},
    {76, QStringLiteral("Ярославская область")},
};
} // namespace Regions
