#pragma once
// The entry points of one fault plug-in. test_faults.cpp holds the modules, compiled once; the
// build writes one small file per plug-in that expands VORLANE_FAULT_PLUGIN with its fault.
#include <cstdint>

#include "hostbind/plugin_export.h"
#include "hostbind/v2/se_abi.h"

namespace vorlane::test {

enum class Fault { kAllocates, kNan, kRandom, kCrash, kHang, kDescription };

void* makeFaultModule(Fault fault, int32_t index, int32_t kind, seaudioMasterCallback2 callback, void* host_handle);
int32_t faultModuleProperties(const char* name, const char* about, int32_t index, ModuleProperties* properties);

}  // namespace vorlane::test

#define VORLANE_FAULT_PLUGIN(fault, name)                                                                       \
    extern "C" VORLANE_EXPORT int32_t getModuleProperties(int32_t index, ModuleProperties* properties) {        \
        return vorlane::test::faultModuleProperties(name, name " v1.0", index, properties);                     \
    }                                                                                                           \
    extern "C" VORLANE_EXPORT void* makeModule(int32_t index, int32_t kind, seaudioMasterCallback2 callback,    \
                                               void* host_handle) {                                             \
        return vorlane::test::makeFaultModule(vorlane::test::Fault::fault, index, kind, callback, host_handle); \
    }
