#pragma once

#include <string>

// Counts the allocations and releases one named thread makes, in every form: this program
// replaces each replaceable operator new and delete (plain, array, nothrow, aligned, aligned
// nothrow, and the sized deletes) and, unless a sanitizer owns the allocator, malloc, calloc,
// realloc, aligned_alloc, posix_memalign, memalign, valloc, pvalloc and free too.
namespace counted_allocations {

// From now on counts what the thread of that name (as the system knows it) allocates and frees.
void StartCounting(const char* threadName);
void StopCounting();
long Allocations();
long Releases();
// Each counted call's form and size, with the call stack of the first few.
std::string Describe();

} // namespace counted_allocations
