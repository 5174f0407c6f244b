#pragma once

#include <cstdio>
#include <cstdlib>

// A figure measured over data a refused write left out compares nothing: such a run stops at once and says
// which write was refused.
#define BENCH_REQUIRE_WRITTEN(expression)                                                                      \
    do {                                                                                                       \
        if (!(expression)) {                                                                                   \
            std::fprintf(stderr, "%s:%d: refused write: %s\n", __FILE__, __LINE__, #expression);               \
            std::exit(2);                                                                                      \
        }                                                                                                      \
    } while (false)
