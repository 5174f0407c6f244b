#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

/**
 * An answers body with every question "uuid" taken out: each writing of a body makes them anew. The
 * uuids taken out are appended to uuids when given.
 */
inline QJsonObject withoutQuestionUuids(QJsonObject body, QStringList *uuids = nullptr)
{
    QJsonArray chains = body.value(QStringLiteral("question_chains")).toArray();
    for (int c = 0; c < chains.size(); ++c) {
        QJsonObject chain = chains.at(c).toObject();
        QJsonArray questions = chain.value(QStringLiteral("questions")).toArray();
        for (int q = 0; q < questions.size(); ++q) {
            QJsonObject question = questions.at(q).toObject();
            const QString uuid = question.take(QStringLiteral("uuid")).toString();
            if (uuids)
                uuids->append(uuid);
            questions[q] = question;
        }
        chain[QStringLiteral("questions")] = questions;
        chains[c] = chain;
    }
    body[QStringLiteral("question_chains")] = chains;
    return body;
}
