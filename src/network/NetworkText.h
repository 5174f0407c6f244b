#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUrl>

// Texts the transports send or log. Logs never show a credential, what describes a person or what an
// inspector typed: the log is uploaded from the device.

/** A header value that is sent even when empty: Qt drops a header whose value is null. */
QByteArray presentHeaderValue(const QByteArray &value);

/**
 * The shape of a request or reply body for the log: the keys of its objects, the size of each list and
 * text, and the ids the server gave; credential and personal members masked, at any depth. No other text
 * or number of the body shows, so neither what an inspector typed nor what a reply says about a person
 * reaches the log. At most logPrefixLength characters: a large body is cut without being written out whole.
 */
QString bodyTextForLog(const QJsonValue &body);
constexpr int logPrefixLength = 2048;

/** bodyTextForLog of a JSON text; any other text only by its size, since nothing tells what it holds. */
QString messageTextForLog(const QByteArray &text);

/** The URL as text with the value of every query item masked: a query carries searches and credentials. */
QString urlTextForLog(const QUrl &url);
