/*
 * Replaces the program's global allocation functions so that calls made by one named thread can be
 * counted and traced. Each replacement passes its form and size to Note and then gets the memory
 * from the underlying allocator. Note drops the call unless counting is on and the current thread
 * bears the chosen name; otherwise it raises the counters and stores the call stack of the first
 * few calls. StartCounting resets the counters and sets the name before it switches counting on,
 * and Describe turns the stored records into text afterwards.
 */
#include "counted_allocations.h"

#include <execinfo.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// A sanitizer brings its own malloc family, so here only the operators are replaced. If both
// checks apply, the second definition is identical to this one, which the preprocessor accepts.
#define VESK_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VESK_SANITIZED_ALLOCATOR 1
#endif

#if !defined(VESK_SANITIZED_ALLOCATOR)
extern "C" {
// glibc's own entry points. The replacements below must call these, since calling malloc from
// within malloc would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);
}
#endif

namespace counted_allocations {
namespace {

// Note treats Delete and Free as releases and every other form as an allocation, so a new kind of
// release must be added to its test, and also to the one in Describe.
enum class Form {
    New,
    NewArray,
    NewNothrow,
    NewArrayNothrow,
    AlignedNew,
    AlignedNewArray,
    Malloc,
    Calloc,
    Realloc,
    AlignedAlloc,
    PosixMemalign,
    Memalign,
    Valloc,
    Pvalloc,
    Delete,
    Free,
};

const char* NameOf(Form form)
{
    switch (form) {
    case Form::New:
        return "operator new";
    case Form::NewArray:
        return "operator new[]";
    case Form::NewNothrow:
        return "operator new (nothrow)";
    case Form::NewArrayNothrow:
        return "operator new[] (nothrow)";
    case Form::AlignedNew:
        return "operator new (aligned)";
    case Form::AlignedNewArray:
        return "operator new[] (aligned)";
    case Form::Malloc:
        return "malloc";
    case Form::Calloc:
        return "calloc";
    case Form::Realloc:
        return "realloc";
    case Form::AlignedAlloc:
        return "aligned_alloc";
    case Form::PosixMemalign:
        return "posix_memalign";
    case Form::Memalign:
        return "memalign";
    case Form::Valloc:
        return "valloc";
    case Form::Pvalloc:
        return "pvalloc";
    case Form::Delete:
        return "operator delete";
    case Form::Free:
        return "free";
    }
    return "?";
}

constexpr int kTracedAllocations = 8;
constexpr int kFrames = 24;

// A fixed-size array holds the frames, so storing a record needs no heap memory inside an
// allocation function.
struct Record {
    Form form;
    std::size_t size;
    int depth;
    std::array<void*, kFrames> frames;
};

// These are initialized at compile time, which matters because malloc is already called before any
// dynamic initialization has run.
std::atomic<bool> counting{false};
char countedThread[16] = {};
std::atomic<long> count{0};
std::atomic<long> allocations{0};
std::atomic<long> releases{0};
std::array<Record, kTracedAllocations> records{};
// Only the counted thread touches it: set while that thread takes a call stack, which may allocate.
bool tracing = false;

bool OnCountedThread()
{
    // Linux thread names have at most 15 characters and a terminating zero, hence the 16 bytes. If
    // the name can't be read, the thread does not count as the chosen one.
    char name[16] = {};
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0 &&
           std::strcmp(name, countedThread) == 0;
}

void Note(Form form, std::size_t size)
{
    // The acquire load pairs with the release store in StartCounting: a thread that sees counting
    // on also sees the name and the reset counters. While a call stack is being taken, nested
    // allocations return here, which keeps backtrace from recursing into Note.
    if (!counting.load(std::memory_order_acquire) || tracing || !OnCountedThread())
        return;
    ++(form == Form::Delete || form == Form::Free ? releases : allocations);
    // The index is the number of earlier calls, allocations and releases together. With eight
    // records, the ninth call gets index 8 and is counted but not traced.
    const long index = count.fetch_add(1);
    if (index >= kTracedAllocations)
        return;
    Record& record = records[static_cast<std::size_t>(index)];
    record.form = form;
    record.size = size;
    tracing = true;
    record.depth = backtrace(record.frames.data(), kFrames);
    tracing = false;
}

void* RawAllocate(std::size_t size)
{
#if defined(VESK_SANITIZED_ALLOCATOR)
    // operator new must return a usable pointer even for size 0, where malloc may return null, so
    // at least one byte is requested.
    return std::malloc(size == 0 ? 1 : size);
#else
    // Goes past the replaced malloc, which would otherwise count the same operator new a second
    // time.
    return __libc_malloc(size == 0 ? 1 : size);
#endif
}

void* RawAlignedAllocate(std::size_t size, std::align_val_t alignment)
{
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc traditionally demands: 20 bytes
    // at alignment 16 become (20 + 15) / 16 * 16 = 32. Size 0 stays 0 and is raised to one
    // alignment unit below.
    const std::size_t rounded = (size + align - 1) / align * align;
#if defined(VESK_SANITIZED_ALLOCATOR)
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
#else
    return __libc_memalign(align, rounded == 0 ? align : rounded);
#endif
}

void* Allocate(Form form, std::size_t size)
{
    // Noted before the attempt, so an allocation that fails and throws is counted too.
    Note(form, size);
    if (void* p = RawAllocate(size))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(Form form, std::size_t size, std::align_val_t alignment)
{
    Note(form, size);
    if (void* p = RawAlignedAllocate(size, alignment))
        return p;
    throw std::bad_alloc();
}

// Without a sanitizer, free counts the release itself.
void Release(void* p)
{
#if defined(VESK_SANITIZED_ALLOCATOR)
    if (p != nullptr)
        Note(Form::Delete, 0);
#endif
    // Where free is replaced, this call reaches that version, which does the counting. A delete
    // then appears as "free" in the report, and counting it here as well would double it.
    std::free(p);
}

} // namespace

void StartCounting(const char* threadName)
{
    // Copies at most 15 characters, so the last byte stays zero and the name is terminated;
    // strncpy also clears what an earlier, longer name left behind. Call StopCounting before
    // starting again, because this buffer is plain memory that Note reads while counting is on.
    std::strncpy(countedThread, threadName, sizeof countedThread - 1);
    count = 0;
    allocations = 0;
    releases = 0;
    // Loads what taking a call stack needs before it is needed on the counted thread.
    void* frame = nullptr;
    backtrace(&frame, 1);
    // Must stay last: it publishes the name and the zeroed counters, and keeps the allocations of
    // the trial call stack above out of the count.
    counting.store(true, std::memory_order_release);
}

void StopCounting()
{
    // Does not wait for a Note call that is already past its check.
    counting.store(false, std::memory_order_release);
}

long Allocations()
{
    return allocations.load();
}

long Releases()
{
    return releases.load();
}

std::string Describe()
{
    // Reads the records without a lock, so call it once counting is off and the counted thread has
    // left Note. With 11 counted calls it prints eight and then "and 3 more".
    std::ostringstream text;
    const long traced = std::min<long>(count.load(), kTracedAllocations);
    for (long i = 0; i < traced; ++i) {
        const Record& record = records[static_cast<std::size_t>(i)];
        text << NameOf(record.form);
        if (record.form != Form::Delete && record.form != Form::Free)
            text << " of " << record.size << " bytes";
        text << ":\n";
        // All the strings lie in one malloc block, so a single free releases them. If the block
        // can't be had, the pointer is null and the loop leaves the frames out.
        const std::unique_ptr<char*, decltype(&std::free)> symbols(
            backtrace_symbols(record.frames.data(), record.depth), &std::free);
        for (int frame = 0; symbols && frame < record.depth; ++frame)
            text << "    " << symbols.get()[frame] << '\n';
    }
    if (count.load() > traced)
        text << "and " << count.load() - traced << " more\n";
    return text.str();
}

} // namespace counted_allocations

using counted_allocations::Allocate;
using counted_allocations::AllocateAligned;
using counted_allocations::Form;

void* operator new(std::size_t size)
{
    return Allocate(Form::New, size);
}
void* operator new[](std::size_t size)
{
    return Allocate(Form::NewArray, size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms skip Allocate because they must hand a null pointer back instead of
    // throwing.
    counted_allocations::Note(Form::NewNothrow, size);
    return counted_allocations::RawAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    counted_allocations::Note(Form::NewArrayNothrow, size);
    return counted_allocations::RawAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(Form::AlignedNew, size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(Form::AlignedNewArray, size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    // Aligned nothrow calls are noted under the same form as the throwing ones, so the report does
    // not tell them apart.
    counted_allocations::Note(Form::AlignedNew, size);
    return counted_allocations::RawAlignedAllocate(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    counted_allocations::Note(Form::AlignedNewArray, size);
    return counted_allocations::RawAlignedAllocate(size, alignment);
}

// All delete forms end in the same Release, since free needs neither the size nor the alignment,
// and also takes blocks from the aligned functions.
void operator delete(void* p) noexcept
{
    counted_allocations::Release(p);
}
void operator delete[](void* p) noexcept
{
    counted_allocations::Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    counted_allocations::Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    counted_allocations::Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    counted_allocations::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    counted_allocations::Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    counted_allocations::Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    counted_allocations::Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    counted_allocations::Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    counted_allocations::Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    counted_allocations::Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    counted_allocations::Release(p);
}

#if !defined(VESK_SANITIZED_ALLOCATOR)
extern "C" {
void* malloc(std::size_t size)
{
    counted_allocations::Note(Form::Malloc, size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    counted_allocations::Note(Form::Calloc, count * size);
    // The two factors are passed on separately, which leaves the overflow check to the allocator.
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    // Counts as one allocation, with no release for the old block, even when the block moves.
    counted_allocations::Note(Form::Realloc, size);
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    counted_allocations::Note(Form::AlignedAlloc, size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** p, std::size_t alignment, std::size_t size)
{
    counted_allocations::Note(Form::PosixMemalign, size);
    // Of the two tests, the second finds values that are no power of two: 24 is a multiple of 8,
    // but 24 & 23 is 16. Errors are returned rather than put in errno, and the caller's pointer is
    // left untouched.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = __libc_memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *p = block;
    return 0;
}
void* memalign(std::size_t alignment, std::size_t size)
{
    counted_allocations::Note(Form::Memalign, size);
    return __libc_memalign(alignment, size);
}
void* valloc(std::size_t size)
{
    counted_allocations::Note(Form::Valloc, size);
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size)
{
    counted_allocations::Note(Form::Pvalloc, size);
    return __libc_pvalloc(size);
}
void free(void* p)
{
    // Freeing null releases nothing and is not counted, the same rule Release follows.
    if (p != nullptr)
        counted_allocations::Note(Form::Free, 0);
    __libc_free(p);
}
}
#endif
