#pragma once
// Every benchmark that must allocate nothing links AllocationCounter.cpp,
// which replaces the global operator new with one that counts. Read the
// count before and after the code under measurement.
#include <cstddef>

namespace bench {

long Allocations();

// Where allocations come from: while tracing, each counted allocation keeps
// its call stack (the first kMaxTraces of them). Tracing itself allocates
// nothing once started.
void StartTrace();
void StopTrace();
// Writes the kept stacks to stderr (raw addresses, for addr2line) and
// forgets them.
void PrintTrace(const char* heading);

}  // namespace bench
