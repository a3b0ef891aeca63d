// Replaces the global allocation functions with counting versions; see AllocationCounter.h.
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC signals a sanitizer with these macros; Clang signals it only through __has_feature.
#define VELMORA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VELMORA_SANITIZED 1
#endif
#endif
#if defined(__GLIBC__) && !defined(VELMORA_SANITIZED)
// Counting malloc relies on glibc's __libc_* entry points, and it is kept off whenever a sanitizer
// runtime owns malloc.
#define VELMORA_COUNT_MALLOC 1
#else
#define VELMORA_COUNT_MALLOC 0
#endif

namespace {

std::atomic<uint64_t> allocations{0};
// Constant-initialised thread-locals of the executable need no allocation to exist, so the
// allocation functions may touch them.
thread_local uint64_t threadAllocations = 0;
// This holds the thread's allocation index that AllocationWatch recorded. It starts at UINT64_MAX
// so that no allocation matches before a watch exists.
thread_local uint64_t watchedFrom = UINT64_MAX;
thread_local uint64_t watchedFirstSize = 0;

void count(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // The allocation whose index equals watchedFrom is the first one after the watch began. For
    // example, a watch made at count 7 records the size of the next allocation, and the count then
    // moves to 8, so later allocations don't match. A size of 0 is stored as 1, so firstSize()
    // returns 0 only when nothing was allocated.
    if (threadAllocations == watchedFrom) watchedFirstSize = size == 0 ? 1 : size;
    ++threadAllocations;
}

}  // namespace

#if VELMORA_COUNT_MALLOC
// glibc's allocator under its exported internal names: the C functions below count and hand
// over to it, and operator new goes through them, so each allocation counts once.
extern "C" {
// These are glibc's own allocator functions, which the replacements below call once they have
// counted.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    count(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    count(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    count(size);
    return __libc_realloc(p, size);
}
// Freeing is not counted; only allocations are.
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}
// aligned_alloc is served by glibc's memalign entry point.
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}
void* valloc(std::size_t size) {
    count(size);
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) {
    count(size);
    return __libc_pvalloc(size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // The alignment check comes before count, so a rejected request is not counted. For example,
    // an alignment of 24 fails the power-of-two test because 24 & 23 is 16.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0) return EINVAL;
    count(size);
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {
// In this build, operator new reaches the counting malloc above, so each new is counted exactly
// once. A size of 0 becomes 1 so that a zero-size new still gets its own non-null pointer.
void* allocate(std::size_t size) noexcept { return malloc(size == 0 ? 1 : size); }
void* allocateAligned(std::size_t size, std::size_t alignment) noexcept {
    return memalign(alignment, size == 0 ? 1 : size);
}
}  // namespace
#else
// Under a sanitizer its runtime owns malloc; only operator new is counted.
namespace {
// Here malloc is not replaced, so the count happens in this function.
void* allocate(std::size_t size) noexcept {
    count(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* allocateAligned(std::size_t size, std::size_t alignment) noexcept {
    count(size);
    // std::aligned_alloc expects a size that is a multiple of the alignment, so the size is
    // rounded up: 100 bytes at 64 becomes 128, and 0 becomes one alignment unit.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}
}  // namespace
#endif

uint64_t allocationCount() noexcept { return allocations.load(std::memory_order_relaxed); }
uint64_t threadAllocationCount() noexcept { return threadAllocations; }
bool allocationCounterSeesMalloc() noexcept { return VELMORA_COUNT_MALLOC != 0; }

// watchedFrom is per thread, so a second watch on the same thread moves it. An earlier watch that
// is still alive then reports the first size seen after the later watch was made.
AllocationWatch::AllocationWatch() noexcept : start_(threadAllocations) {
    watchedFrom = start_;
    watchedFirstSize = 0;
}

uint64_t AllocationWatch::count() const noexcept { return threadAllocations - start_; }
uint64_t AllocationWatch::firstSize() const noexcept { return watchedFirstSize; }

namespace {

void* newOrThrow(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

void* newAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    if (void* p = allocateAligned(size, static_cast<std::size_t>(alignment))) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return newOrThrow(size); }
void* operator new[](std::size_t size) { return newOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return newAlignedOrThrow(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return newAlignedOrThrow(size, a); }

// Every form of delete goes to std::free, because every form of new above gets its memory from
// malloc, memalign or aligned_alloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
