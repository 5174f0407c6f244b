#pragma once

#include "model/content/ReserveData.h"
#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredQuestionData.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QList>
#include <QString>

#include <cstdint>

// The execution that the crash tests and their child program share: execution 5, one chain and one
// question holding many components of eight kinds, and the answer each save of a run writes. Both
// sides compute the same sequence from the seed, so the test knows what an interrupted save was.
namespace FaultExecution {

constexpr int executionId = 5;
constexpr int chainId = 1;
constexpr int questionId = 101;
constexpr int firstComponentId = 1000;

enum class Kind { Text, Number, Polygon, Photo, Track, Video, Audio, Document };

constexpr int kindCount = 8;

inline Kind kindOf(int componentIndex)
{
    return Kind(componentIndex % kindCount);
}

/** Whether the answer of the kind names files: each save adds a file row and its id to the answer. */
inline bool isFileKind(Kind kind)
{
    return kind == Kind::Photo || kind == Kind::Video || kind == Kind::Audio || kind == Kind::Document;
}

/** The path each save of a file kind records, "<kind>-<value>": the test reads the value back from it. */
inline QString filePrefixOf(Kind kind)
{
    switch (kind) {
    case Kind::Photo: return QStringLiteral("photo-");
    case Kind::Video: return QStringLiteral("video-");
    case Kind::Audio: return QStringLiteral("audio-");
    case Kind::Document: return QStringLiteral("document-");
    default: return QString();
    }
}

inline ComponentType componentTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::Text: return ComponentType(ComponentType::InputString);
    case Kind::Number: return ComponentType(ComponentType::InputInt);
    case Kind::Polygon: return ComponentType(ComponentType::Polygon);
    case Kind::Photo: return ComponentType(ComponentType::Photo);
    case Kind::Track: return ComponentType(ComponentType::WriteTrack);
    case Kind::Video: return ComponentType(ComponentType::Video);
    case Kind::Audio: return ComponentType(ComponentType::Audio);
    case Kind::Document: return ComponentType(ComponentType::Document);
    }
    return ComponentType();
}

inline ComponentIdItem keyOf(int componentIndex)
{
    return ComponentIdItem(firstComponentId + componentIndex, chainId, 0, questionId, executionId);
}

/** The content of the execution with its components. */
ReserveData content(int components);
/** One answered row per component, not answered yet. */
QList<AnsweredComponentData> answeredRows(int components);
AnsweredChainData answeredChain();
AnsweredQuestionData answeredQuestion();

/** One save of a run: which component, and the number that the answer written is made from. */
struct Save
{
    int componentIndex = 0;
    int value = 0;
};

/** The save number iteration of the run with this seed, over that many components. */
inline Save saveAt(std::uint32_t seed, int iteration, int components)
{
    // A small mixing function: the same on both sides, spread over the components.
    std::uint32_t x = seed ^ (std::uint32_t(iteration) * 2654435761u);
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    Save save;
    save.componentIndex = int(x % std::uint32_t(components));
    save.value = iteration + 1;
    return save;
}

/** The text answer of a value. */
inline QString textOf(int value)
{
    return QStringLiteral("answer %1 ").arg(value) + QString(40, QLatin1Char('x'));
}

constexpr int polygonPoints = 3;
constexpr int trackPointsPerSave = 3;

} // namespace FaultExecution
