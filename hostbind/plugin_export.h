#pragma once
// How a plug-in file exports its entry points, for every compiler the kits build with. Plug-ins
// are built with hidden visibility, so the kits' registration macros (SE_DECLARE_MODULE,
// SE_DECLARE_MODULE_WITH_PANEL) and MP_GetFactory are all a file exports:
//   extern "C" VORLANE_EXPORT int32_t MP_GetFactory(void** factory);
#if defined(_WIN32)
#define VORLANE_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define VORLANE_EXPORT __attribute__((visibility("default")))
#else
#define VORLANE_EXPORT
#endif
