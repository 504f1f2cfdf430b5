/*
 * Passes each line to the installed sink, or prints it to standard error while none is set.
 */
#include "solver/SolverLog.h"

#include <cstdio>
#include <utility>

namespace
{
SolverLogSink& Sink()
{
    static SolverLogSink sink;
    return sink;
}
} // namespace

void SetSolverLogSink(SolverLogSink sink)
{
    Sink() = std::move(sink);
}

void SolverLog(SolverLogLevel level, std::string_view text)
{
    if (Sink())
    {
        Sink()(level, text);
        return;
    }
    const char* tag = level == SolverLogLevel::Error     ? "error"
                      : level == SolverLogLevel::Warning ? "warning"
                                                         : "info";
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "[solver] %s: %.*s\n", tag, static_cast<int>(text.size()), text.data());
}
