#pragma once
// Where the solver's log lines go. The solver has no engine, so the game points this at its
// own log at start-up; until then (and in the tools) lines go to standard error.

#include <functional>
#include <string_view>

enum class SolverLogLevel
{
    Info,
    Warning,
    Error,
};

using SolverLogSink = std::function<void(SolverLogLevel, std::string_view)>;

// Replaces the sink; an empty function restores the default (standard error).
void SetSolverLogSink(SolverLogSink sink);
void SolverLog(SolverLogLevel level, std::string_view text);
