#pragma once
// Flush-to-zero and denormals-are-zero for the processing thread, as audio hosts set them;
// the previous mode comes back when the guard ends.
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace vorlane::host {

class DenormalsOff {
public:
    DenormalsOff() {
#if defined(__SSE__) || defined(__x86_64__)
        saved_ = _mm_getcsr();
        _mm_setcsr(saved_ | 0x8040u);  // FTZ (bit 15) | DAZ (bit 6)
#elif defined(__aarch64__)
        __asm__ volatile("mrs %0, fpcr" : "=r"(saved_));
        unsigned long long fz = saved_ | (1ull << 24);
        __asm__ volatile("msr fpcr, %0" : : "r"(fz));
#endif
    }
    ~DenormalsOff() {
#if defined(__SSE__) || defined(__x86_64__)
        _mm_setcsr(saved_);
#elif defined(__aarch64__)
        __asm__ volatile("msr fpcr, %0" : : "r"(saved_));
#endif
    }
    DenormalsOff(const DenormalsOff&) = delete;
    DenormalsOff& operator=(const DenormalsOff&) = delete;

private:
#if defined(__aarch64__)
    unsigned long long saved_ = 0;
#else
    unsigned int saved_ = 0;
#endif
};

}  // namespace vorlane::host
