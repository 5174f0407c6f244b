#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// One fuzz target per family of readers. Built with the fuzzing engine, a target is the program's
// LLVMFuzzerTestOneInput; in the ordinary build every target joins one replay program that runs the
// kept inputs of each, so that no past finding comes back unnoticed.

using FuzzBody = void (*)(const QByteArray &input);

class CompositionRoot;

/** Quiet logging (readers warn on bad input, which would only slow fuzzing) and an offscreen application. */
void fuzzSetUp();

/**
 * The program's own composition root, made on first use on data, settings and cache folders of its
 * own, with the platform server at a closed local port: targets that read outside bytes the way the
 * program does reach the same objects the pages reach.
 */
CompositionRoot &fuzzRoot();

/** Runs what the event loop holds, such as requests that fail at once against the closed port. */
void fuzzProcessEvents();

/**
 * A target that defines TELVARION_FUZZ_NEEDS_ROOT before including this header has the root made when
 * the fuzzing engine starts: making it takes longer than one input may.
 */
#ifdef TELVARION_FUZZ_NEEDS_ROOT
[[maybe_unused]] static void fuzzPrepareTarget()
{
    (void)fuzzRoot();
}
#else
[[maybe_unused]] static void fuzzPrepareTarget() {}
#endif

#ifdef TELVARION_FUZZ_ENGINE
#define TELVARION_FUZZ_TARGET(name)                                                                  \
    static void name##FuzzBody(const QByteArray &input);                                            \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                                            \
    {                                                                                               \
        fuzzSetUp();                                                                                \
        fuzzPrepareTarget();                                                                        \
        return 0;                                                                                   \
    }                                                                                               \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)               \
    {                                                                                               \
        name##FuzzBody(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));  \
        return 0;                                                                                   \
    }                                                                                               \
    static void name##FuzzBody(const QByteArray &input)
#else
bool registerFuzzTarget(const char *name, FuzzBody body);

#define TELVARION_FUZZ_TARGET(name)                                                                  \
    static void name##FuzzBody(const QByteArray &input);                                            \
    static const bool name##FuzzRegistered = registerFuzzTarget(#name, &name##FuzzBody);           \
    static void name##FuzzBody(const QByteArray &input)
#endif

/**
 * A write a target makes must take: one that sets the scene, or else every input is read from nothing, and
 * one of an input's own text, which binding never refuses. A refusal stops the run as a finding.
 */
#define TELVARION_FUZZ_REQUIRE_WRITTEN(expression)                                                   \
    do {                                                                                            \
        if (!(expression)) {                                                                        \
            std::fprintf(stderr, "%s:%d: refused write: %s\n", __FILE__, __LINE__, #expression);   \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)

/** The input as a JSON document, null when it is not one. */
inline QJsonDocument fuzzJson(const QByteArray &input)
{
    return QJsonDocument::fromJson(input);
}

/** Each object of the input: the object itself, or every object element of an array. */
template<typename Visit>
void forEachFuzzObject(const QJsonDocument &document, Visit &&visit)
{
    if (document.isObject()) {
        visit(document.object());
    } else if (document.isArray()) {
        for (const QJsonValue &element : document.array()) {
            if (element.isObject())
                visit(element.toObject());
        }
    }
}
