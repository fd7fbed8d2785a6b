// Counts the allocations of the whole test program that uses it, so that a
// test can show that a piece of code allocates nothing: linking a call to
// allocations_so_far() replaces the global operator new and delete (every
// form but the aligned ones, which keep their own pairing).
#pragma once
#include <cstddef>

namespace vantrel::testsupport {

// Allocations made through operator new since the program started.
std::size_t allocations_so_far();

}  // namespace vantrel::testsupport
