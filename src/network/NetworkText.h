#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

// Texts the transports send or log. Logs never show passwords, tokens or what describes a person.

/** A header value that is sent even when empty: Qt drops a header whose value is null. */
QByteArray presentHeaderValue(const QByteArray &value);

/**
 * The value with every credential and personal member masked, at any depth: keys that hold
 * "password", "token", "email", "phone", a person's name and the like.
 */
QJsonValue maskedSecrets(const QJsonValue &value);

/** Indented JSON text of the object with its secrets masked. */
QString jsonTextForLog(const QJsonObject &object);

/**
 * At most the first logPrefixLength characters of the text, with the whole length after a cut: a reply
 * may be megabytes long and a log line never is.
 */
QString boundedForLog(const QString &text);
QString boundedForLog(const QByteArray &bytes);
constexpr int logPrefixLength = 2048;

/** jsonTextForLog of a reply object, bounded; a large reply is cut without being written out whole. */
QString replyTextForLog(const QJsonObject &object);

/**
 * A JSON text as compact JSON with its secrets masked, bounded as replyTextForLog; any other text only by
 * its size, since nothing tells what it holds.
 */
QString messageTextForLog(const QByteArray &text);

/** The URL as text with the values of secret query items masked. */
QString urlTextForLog(const QUrl &url);
