// The interposers of the audio-thread watch (audio_thread_watch.h): the program that links this
// file exports these names (audio_thread_interposer.list), so every call a plug-in makes to
// them reaches them first; each reports the call when its thread is armed and passes it on.
//
// Allocation: in a normal build these replace malloc and its relatives over the C library's
// own entry points (__libc_malloc …). Under AddressSanitizer the sanitizer owns malloc, so
// its allocation hooks report instead. Locks and file opens pass on to the next definition
// (the sanitizer's interceptor or the C library), found with dlsym(RTLD_NEXT).
//
// Under ThreadSanitizer there are none: its runtime, linked into the program, owns malloc and
// must see every lock itself (a definition here would hide its own from it), so the watch
// reports that it sees nothing in such a build (prepare()).
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <atomic>

#include "host/engine/audio_thread_watch.h"

#if !defined(__has_feature)
#define __has_feature(x) 0  // NOLINT(readability-identifier-naming): GCC has no such test
#endif
#if !defined(__SANITIZE_THREAD__) && !__has_feature(thread_sanitizer)

using vorlane::host::audio_thread::counting;
using vorlane::host::audio_thread::Event;
using vorlane::host::audio_thread::note;

namespace {

// The next definition of a function, looked up on first use. A plain atomic, not a guarded
// static: the guard of a function-local static may itself take a lock.
void* nextDefinition(std::atomic<void*>& cache, const char* name) {
    void* found = cache.load(std::memory_order_relaxed);
    if (found == nullptr) {
        found = dlsym(RTLD_NEXT, name);
        cache.store(found, std::memory_order_relaxed);
    }
    return found;
}

#define VORLANE_NEXT(name)                 \
    static std::atomic<void*> next_##name; \
    const auto real = reinterpret_cast<decltype(&::name)>(nextDefinition(next_##name, #name))

inline void report(Event event, const char* function) {
    if (counting()) note(event, function);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

void onAllocation(const volatile void*, size_t) { report(Event::kAllocation, "malloc"); }
void onFree(const volatile void* pointer) {
    if (pointer != nullptr) report(Event::kFree, "free");
}

__attribute__((constructor)) void installHooks() { __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree); }

}  // namespace

#else

extern "C" {
// The C library's own entry points, by its names.
void* __libc_malloc(size_t size);                      // NOLINT(readability-identifier-naming)
void __libc_free(void* pointer);                       // NOLINT(readability-identifier-naming)
void* __libc_calloc(size_t count, size_t size);        // NOLINT(readability-identifier-naming)
void* __libc_realloc(void* pointer, size_t size);      // NOLINT(readability-identifier-naming)
void* __libc_memalign(size_t alignment, size_t size);  // NOLINT(readability-identifier-naming)

void* malloc(size_t size) noexcept {
    report(Event::kAllocation, "malloc");
    return __libc_malloc(size);
}
void free(void* pointer) noexcept {
    if (pointer != nullptr) report(Event::kFree, "free");
    __libc_free(pointer);
}
void* calloc(size_t count, size_t size) noexcept {
    report(Event::kAllocation, "calloc");
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) noexcept {
    report(Event::kAllocation, "realloc");
    return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    report(Event::kAllocation, "memalign");
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    report(Event::kAllocation, "aligned_alloc");
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size) noexcept {
    report(Event::kAllocation, "posix_memalign");
    VORLANE_NEXT(posix_memalign);
    return real(result, alignment, size);
}
void* valloc(size_t size) noexcept {
    report(Event::kAllocation, "valloc");
    VORLANE_NEXT(valloc);
    return real(size);
}
void* pvalloc(size_t size) noexcept {
    report(Event::kAllocation, "pvalloc");
    VORLANE_NEXT(pvalloc);
    return real(size);
}
}

#endif

extern "C" {

// Locks.
int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept {
    report(Event::kLock, "pthread_mutex_lock");
    VORLANE_NEXT(pthread_mutex_lock);
    return real(mutex);
}
int pthread_mutex_trylock(pthread_mutex_t* mutex) noexcept {
    report(Event::kLock, "pthread_mutex_trylock");
    VORLANE_NEXT(pthread_mutex_trylock);
    return real(mutex);
}
int pthread_mutex_timedlock(pthread_mutex_t* mutex, const struct timespec* until) noexcept {
    report(Event::kLock, "pthread_mutex_timedlock");
    VORLANE_NEXT(pthread_mutex_timedlock);
    return real(mutex, until);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* lock) noexcept {
    report(Event::kLock, "pthread_rwlock_rdlock");
    VORLANE_NEXT(pthread_rwlock_rdlock);
    return real(lock);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* lock) noexcept {
    report(Event::kLock, "pthread_rwlock_wrlock");
    VORLANE_NEXT(pthread_rwlock_wrlock);
    return real(lock);
}
int pthread_spin_lock(pthread_spinlock_t* lock) noexcept {
    report(Event::kLock, "pthread_spin_lock");
    VORLANE_NEXT(pthread_spin_lock);
    return real(lock);
}
int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
    report(Event::kLock, "pthread_cond_wait");
    VORLANE_NEXT(pthread_cond_wait);
    return real(condition, mutex);
}
int sem_wait(sem_t* semaphore) {
    report(Event::kLock, "sem_wait");
    VORLANE_NEXT(sem_wait);
    return real(semaphore);
}

// File opens. The mode travels only when the flags ask for one.
static mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}
int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    report(Event::kFileOpen, "open");
    VORLANE_NEXT(open);
    return real(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    report(Event::kFileOpen, "open64");
    VORLANE_NEXT(open64);
    return real(path, flags, mode);
}
int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    report(Event::kFileOpen, "openat");
    VORLANE_NEXT(openat);
    return real(folder, path, flags, mode);
}
int creat(const char* path, mode_t mode) {
    report(Event::kFileOpen, "creat");
    VORLANE_NEXT(creat);
    return real(path, mode);
}
FILE* fopen(const char* path, const char* mode) {
    report(Event::kFileOpen, "fopen");
    VORLANE_NEXT(fopen);
    return real(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
    report(Event::kFileOpen, "fopen64");
    VORLANE_NEXT(fopen64);
    return real(path, mode);
}
FILE* freopen(const char* path, const char* mode, FILE* stream) {
    report(Event::kFileOpen, "freopen");
    VORLANE_NEXT(freopen);
    return real(path, mode, stream);
}
}

#endif  // not ThreadSanitizer
