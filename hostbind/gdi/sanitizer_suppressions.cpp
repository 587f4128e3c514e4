// Built only in sanitizer builds. Fontconfig (under Cairo's font lookup) keeps
// one-time caches for the life of the process, which the leak checker reports
// at exit. Suppressing them here, in the library that loads fontconfig, keeps
// every program that draws (the host, its tests) clean without extra set-up.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
