/*
 * Holds what the panel shows for one entry, as plain values that the model fills and changes
 * directly.
 */
#pragma once

#include <QString>

/** One entry of the bottom navigation panel. */
struct BottomPanelItem
{
    QString iconPath;
    QString text;
    QString pageUrl;
    QString notifyText;
    bool activeState = false;

    BottomPanelItem() = default;
    /* Leaves notifyText empty, which means no badge. In each initialiser the outer name is the
       field and the inner one the parameter. */
    BottomPanelItem(const QString &iconPath, const QString &text, const QString &pageUrl, bool activeState)
        : iconPath(iconPath), text(text), pageUrl(pageUrl), activeState(activeState)
    {
    }
    BottomPanelItem(const QString &iconPath, const QString &text, const QString &pageUrl, bool activeState,
                    const QString &notifyText)
        : iconPath(iconPath), text(text), pageUrl(pageUrl), notifyText(notifyText), activeState(activeState)
    {
    }
};
