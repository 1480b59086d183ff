/*
 * Replaces the global operator new and delete so that requests are counted and, while tracing is
 * on, the first call stacks are kept. The allocating operators go through three helpers, which
 * bump one atomic counter, offer the request to Record and then take memory from malloc or
 * aligned_alloc, so every delete can hand it back to free. Nothing resets the counter, so callers
 * compare two readings. StopTrace leaves the kept stacks in place for PrintTrace, which empties
 * the table.
 */
#include "AllocationCounter.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};

constexpr int kMaxTraces = 64;
constexpr int kDepth = 24;
struct Trace {
  void* frames[kDepth];
  int depth;
  std::size_t size;
};
Trace g_traces[kMaxTraces];
int g_traceCount = 0;
bool g_tracing = false;
// Stops recursion: an operator new reached from inside backtrace on the same thread is still
// counted, but not recorded.
thread_local bool t_inTrace = false;

void Record(std::size_t size) {
  if (!g_tracing || t_inTrace || g_traceCount >= kMaxTraces) return;
  t_inTrace = true;
  Trace& t = g_traces[g_traceCount++];
  t.depth = backtrace(t.frames, kDepth);
  t.size = size;
  t_inTrace = false;
}

void* CountedAlloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Record(size);
  // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Record(size);
  const auto a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at
  // alignment 32 give 71 / 32 * 32 = 64.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

void* CountedAllocNoThrow(std::size_t size) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Record(size);
  return std::malloc(size ? size : 1);
}

}  // namespace

long bench::Allocations() { return g_allocations.load(std::memory_order_relaxed); }

void bench::StartTrace() {
  // The unwinder loads itself on its first use; let that happen outside.
  void* warm[2];
  backtrace(warm, 2);
  g_traceCount = 0;
  g_tracing = true;
}

void bench::StopTrace() { g_tracing = false; }

void bench::PrintTrace(const char* heading) {
  const bool was = g_tracing;
  // Paused so that allocations made while printing don't join the table being read.
  g_tracing = false;
  std::fprintf(stderr, "== %s: %d allocations kept\n", heading, g_traceCount);
  std::fflush(stderr);
  for (int i = 0; i < g_traceCount; ++i) {
    std::fprintf(stderr, "-- %zu bytes\n", g_traces[i].size);
    // backtrace_symbols_fd writes straight to the descriptor, past stdio's buffer; flushing first
    // keeps each size above its stack.
    std::fflush(stderr);
    backtrace_symbols_fd(g_traces[i].frames, g_traces[i].depth, STDERR_FILENO);
  }
  g_traceCount = 0;
  g_tracing = was;
}

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
