#pragma once
// The coroutine support types for routines. The browser build's C++ library (libc++ 13) has
// them only under <experimental/coroutine>, in std::experimental; the compiler accepts either.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro
{
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro
{
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace engine::coro
#endif
