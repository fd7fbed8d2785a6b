/*
 * Replaces the global operator new and delete so that each of the four new forms defined here adds
 * one to an atomic counter, which allocations_so_far reads. Tests compare two readings to show
 * that a stretch of code allocated nothing through these operators.
 */
#include "vantrel/testsupport/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocation_count{0};

// The count rises before malloc runs, so failed attempts are counted too. A zero size is raised to
// one because malloc(0) may return null, which the throwing forms would report as bad_alloc.
void* counted_allocation(std::size_t size) noexcept {
  // Relaxed ordering is enough because only the running total is read, never other memory ordered
  // against it.
  allocation_count.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

void* counted_allocation_or_throw(std::size_t size) {
  if (void* p = counted_allocation(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return counted_allocation_or_throw(size); }
void* operator new[](std::size_t size) { return counted_allocation_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_allocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_allocation(size); }
// Every delete form frees with free, matching the malloc above; the size and nothrow arguments are
// ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace vantrel::testsupport {

std::size_t allocations_so_far() { return allocation_count.load(std::memory_order_relaxed); }

}  // namespace vantrel::testsupport
