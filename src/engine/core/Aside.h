#pragma once
// Work handed to another thread, its result fetched later through the future. The browser
// build has no threads: there the work runs when its result is first asked for, which is what
// the caller would have done without handing it over.

#include <future>
#include <type_traits>
#include <utility>

namespace engine
{
inline constexpr bool kHasThreads =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    false;
#else
    true;
#endif

template <class Fn> std::future<std::invoke_result_t<std::decay_t<Fn>>> RunAside(Fn&& fn)
{
    return std::async(kHasThreads ? std::launch::async : std::launch::deferred, std::forward<Fn>(fn));
}
} // namespace engine
