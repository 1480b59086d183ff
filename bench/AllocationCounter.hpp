#pragma once
// Every benchmark that must allocate nothing links AllocationCounter.cpp,
// which replaces the global operator new with one that counts. Read the
// count before and after the code under measurement.
namespace bench {

long Allocations();

}  // namespace bench
