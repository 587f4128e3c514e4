/*
 * Counts the forbidden calls made by armed threads, keeps the first call stack of each kind, and
 * turns such a stack into readable text. The thread-local t_state decides whether a thread is
 * being counted, while the results of all threads meet in g_shared. note() writes there without
 * waiting, and take() empties it into a Tally. prepare() belongs before a check, as it loads the
 * stack walker and proves that calls are seen. describeStack() allocates, so it is for use on a
 * tally afterwards, not in armed code.
 */
#include "host/engine/audio_thread_watch.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace vorlane::host::audio_thread {

thread_local ThreadState t_state{0, 0, 0};

namespace {

// Written only by armed code, through atomics and a claimed slot per kind: no lock, no allocation.
struct Shared {
    std::atomic<uint64_t> counts[kEventKinds];
    std::atomic<int> slot[kEventKinds];  // 0 free, 1 being written, 2 written
    // These plain fields have no protection but the slot: the thread that moved it from 0 to 1
    // writes them, and take() reads them only at 2.
    const char* first_function[kEventKinds];
    void* first_stack[kEventKinds][kStackDepth];
    int first_depth[kEventKinds];
};
Shared g_shared;

// Indexed by the value of Event, so the order must match the enum.
const char* const kEventNames[kEventKinds] = {"allocation", "free", "lock", "file open"};

std::string fileNameOf(const char* path) {
    return path != nullptr ? std::filesystem::path(path).filename().string() : std::string("?");
}

// Frames in these belong to the machinery around the call, not to the code that made it.
bool isRuntimeLibrary(const std::string& file) {
    // rfind(prefix, 0) == 0 means "starts with", so versioned names match too: "libc.so.6" by
    // "libc.so".
    for (const char* prefix :
         {"libc.so", "libc-", "libstdc++", "libgcc_s", "libasan", "libubsan", "libm.so", "ld-linux"})
        if (file.rfind(prefix, 0) == 0) return true;
    return false;
}

std::string demangled(const char* name) {
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as deleter. Names it cannot
    // decode, such as plain C ones, come back unchanged.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

std::string describeFrame(void* address) {
    Dl_info info{};
    // A return address points after its call; one byte back lies inside the calling function.
    const auto at = reinterpret_cast<uintptr_t>(address) - 1;
    if (dladdr(reinterpret_cast<void*>(at), &info) == 0 || info.dli_fname == nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "%#lx", static_cast<unsigned long>(at));
        return text;
    }
    char offset[32];
    // The offset counts from where the file was loaded, so it stays the same when the load address
    // changes: 0x7f0000001233 in a file based at 0x7f0000000000 gives "+0x1233".
    std::snprintf(offset, sizeof offset, "+%#lx",
                  static_cast<unsigned long>(at - reinterpret_cast<uintptr_t>(info.dli_fbase)));
    std::string text = fileNameOf(info.dli_fname) + offset;
    if (info.dli_sname != nullptr) text += " (" + demangled(info.dli_sname) + ")";
    return text;
}

}  // namespace

void note(Event event, const char* function) noexcept {
    const int kind = static_cast<int>(event);
    // Counted before the slot is tried, so calls after the first still raise the count.
    g_shared.counts[kind].fetch_add(1, std::memory_order_relaxed);
    int free_slot = 0;
    // Only the thread that changes 0 to 1 records its stack. The others return at once instead of
    // waiting.
    if (!g_shared.slot[kind].compare_exchange_strong(free_slot, 1, std::memory_order_acquire)) return;
    // The stack walk may itself make an intercepted call; without this mark note() could be
    // entered again from inside itself.
    ++t_state.in_hook;
    g_shared.first_function[kind] = function;
    g_shared.first_depth[kind] = backtrace(g_shared.first_stack[kind], kStackDepth);
    --t_state.in_hook;
    // Release pairs with the acquire load in take(), so a reader that sees 2 also sees the
    // complete record.
    g_shared.slot[kind].store(2, std::memory_order_release);
}

Tally take() {
    Tally tally;
    for (int kind = 0; kind < kEventKinds; ++kind) {
        // The exchange reads and clears in one step, so a call counted meanwhile falls into this
        // tally or the next and is not lost.
        tally.counts[kind] = g_shared.counts[kind].exchange(0, std::memory_order_relaxed);
        // At 1 another thread is still writing. The count is then returned without a stack, and
        // the record stays for a later take().
        if (g_shared.slot[kind].load(std::memory_order_acquire) != 2) continue;
        tally.first_function[kind] = g_shared.first_function[kind];
        tally.first_depth[kind] = g_shared.first_depth[kind];
        for (int i = 0; i < tally.first_depth[kind]; ++i) tally.first_stack[kind][i] = g_shared.first_stack[kind][i];
        // Freed only after the copy, or a new first call could overwrite the record while it is
        // being read.
        g_shared.slot[kind].store(0, std::memory_order_release);
    }
    return tally;
}

std::string prepare() {
    void* frames[4];
    backtrace(frames, 4);  // the first walk loads the unwinder (and allocates): not while armed
    // Drops whatever was counted earlier, so that the result below comes from the test calls
    // alone.
    take();
    {
        const ProcessCall armed;
        // Calling through volatile pointers stops the compiler from removing an allocation that is
        // freed unused.
        void* (*volatile allocate)(std::size_t) = &std::malloc;
        void (*volatile release)(void*) = &std::free;
        release(allocate(32));
        pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
        pthread_mutex_lock(&mutex);
        pthread_mutex_unlock(&mutex);
        if (std::FILE* file = std::fopen("/dev/null", "rb")) std::fclose(file);
    }
    const Tally tally = take();
    std::string missing;
    for (int kind = 0; kind < kEventKinds; ++kind) {
        // Only zero matters, because one test call may cause several events: fopen can allocate as
        // well.
        if (tally.counts[kind] != 0) continue;
        missing += std::string(missing.empty() ? "" : ", ") + kEventNames[kind];
    }
    if (missing.empty()) return "";
    return "the audio-thread watch does not see " + missing + " in this program (no interposer linked in)";
}

const char* eventName(Event event) { return kEventNames[static_cast<int>(event)]; }

std::vector<std::string> describeStack(void* const* stack, int depth, const std::string& prefer_file) {
    // Bare file names are compared, so the paths may differ. An empty prefer_file matches no
    // frame.
    const std::string preferred = std::filesystem::path(prefer_file).filename().string();
    int start = -1;
    int outside_runtime = -1;
    for (int i = 0; i < depth; ++i) {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(stack[i]) - 1), &info) == 0) continue;
        const std::string file = fileNameOf(info.dli_fname);
        // A preferred frame wins even when an earlier frame was already noted as outside the
        // runtime, so the loop keeps looking.
        if (!preferred.empty() && file == preferred) {
            start = i;
            break;
        }
        if (outside_runtime < 0 && !isRuntimeLibrary(file) && info.dli_fbase != nullptr) {
            // The watch's own frames lie in the program that holds it.
            Dl_info self{};
            if (dladdr(reinterpret_cast<void*>(&note), &self) != 0 && self.dli_fbase == info.dli_fbase) continue;
            outside_runtime = i;
        }
    }
    // If every frame was passed over, the innermost one is used, so a non-empty stack still gives
    // a description of at most three frames.
    if (start < 0) start = outside_runtime < 0 ? 0 : outside_runtime;
    std::vector<std::string> frames;
    for (int i = start; i < depth && frames.size() < 3; ++i) frames.push_back(describeFrame(stack[i]));
    return frames;
}

}  // namespace vorlane::host::audio_thread
