#pragma once
// The web toolchain's libc++ ships coroutines only as <experimental/coroutine>,
// in std::experimental. Everything else in the engine names engine::coro and
// never includes either header itself.
#if __has_include(<coroutine>)
#include <coroutine>
#define ENGINE_CORO_NAMESPACE std
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
#define ENGINE_CORO_NAMESPACE std::experimental
#else
#error "No coroutine support in this standard library"
#endif

namespace engine::coro {

using ENGINE_CORO_NAMESPACE::coroutine_handle;
using ENGINE_CORO_NAMESPACE::noop_coroutine;
using ENGINE_CORO_NAMESPACE::suspend_always;
using ENGINE_CORO_NAMESPACE::suspend_never;

}  // namespace engine::coro

#undef ENGINE_CORO_NAMESPACE
