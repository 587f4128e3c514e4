#pragma once
// The version-3 plug-in boundary: COM-style interfaces (queryInterface/addRef/release) with
// fixed ids, timed events, and the plain records the host and a plug-in exchange.
// Module authors use MpBase / MpGuiBase (mp_sdk.h); the host includes this file.
//
// Calling form (our choice):
//  * A plug-in exports one C function: int32_t MP_GetFactory(void** factory). It returns MP_OK
//    and the file's one factory (an IMpUnknown answering IMpFactory and IMpFactoryInfo).
//  * createModuleObject(id, kind, host, out): kind 0 DSP, 1 GUI; returns MP_OK (0), MP_FAIL (-1)
//    when construction fails (a missing host interface: "host Interfaces not supported"),
//    MP_NOSUPPORT (-2) for an unknown id or kind. The new object has one reference.
//  * Every interface function is virtual, in the order written here; no C++ exception crosses
//    it (the kit catches and returns MP_FAIL). Records start with their size in bytes.
//  * Thread and state of each call are noted beside it, as [thread & state]: [main] creates,
//    opens and destroys and runs the GUI and drawing calls; [processing] runs the blocks. A
//    host-side call is tagged with where a module may make it. Our host runs both on one
//    thread, never two calls into one object at once.
//  * Text travels as UTF-16 (size in bytes = twice the length, no terminating zero);
//    integers as 4 bytes; blobs and MIDI as raw bytes.
#include <cstdint>

namespace gmpi {

struct MpGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

constexpr bool operator==(const MpGuid& a, const MpGuid& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i]) return false;
    return true;
}

// {00000000-0000-C000-0000-000000000046}
inline constexpr MpGuid MP_IID_UNKNOWN = {0x00000000, 0x0000, 0xC000, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {9A7904B7-7F7F-4D61-B558-C1A6695BB638}
inline constexpr MpGuid MP_IID_FACTORY = {0x9A7904B7, 0x7F7F, 0x4D61, {0xB5, 0x58, 0xC1, 0xA6, 0x69, 0x5B, 0xB6, 0x38}};
// {2B0DFC7E-A539-49CD-B72D-32FF9DF0D9E4}
inline constexpr MpGuid MP_IID_PLUGIN = {0x2B0DFC7E, 0xA539, 0x49CD, {0xB7, 0x2D, 0x32, 0xFF, 0x9D, 0xF0, 0xD9, 0xE4}};
// {4F1B532F-3C46-4927-A498-614867425BE7}
inline constexpr MpGuid MP_IID_PLUGIN_HOST = {
    0x4F1B532F, 0x3C46, 0x4927, {0xA4, 0x98, 0x61, 0x48, 0x67, 0x42, 0x5B, 0xE7}};
// {CACB3203-4A57-4209-9E00-0C4B950457F6}
inline constexpr MpGuid MP_IID_USER_INTERFACE = {
    0xCACB3203, 0x4A57, 0x4209, {0x9E, 0x00, 0x0C, 0x4B, 0x95, 0x04, 0x57, 0xF6}};
// {174F9DDC-1850-40DB-BAF0-E0B41D079645}
inline constexpr MpGuid MP_IID_USER_INTERFACE_HOST = {
    0x174F9DDC, 0x1850, 0x40DB, {0xBA, 0xF0, 0xE0, 0xB4, 0x1D, 0x07, 0x96, 0x45}};
// {0157347B-3FD3-4CEE-947E-88F694349254}
inline constexpr MpGuid MP_IID_GRAPHICS = {
    0x0157347B, 0x3FD3, 0x4CEE, {0x94, 0x7E, 0x88, 0xF6, 0x94, 0x34, 0x92, 0x54}};
// {2A3F4D28-52C5-4A31-BF85-B79853265F65}
inline constexpr MpGuid MP_IID_GRAPHICS_HOST = {
    0x2A3F4D28, 0x52C5, 0x4A31, {0xBF, 0x85, 0xB7, 0x98, 0x53, 0x26, 0x5F, 0x65}};
// Ours: what a factory holds (ids, kinds, pin tables), for hosts that list modules.
// {6E0A35C1-93B4-4D0F-8C2E-5A7B1D90F3A4}
inline constexpr MpGuid MP_IID_FACTORY_INFO = {
    0x6E0A35C1, 0x93B4, 0x4D0F, {0x8C, 0x2E, 0x5A, 0x7B, 0x1D, 0x90, 0xF3, 0xA4}};

// Ours: what the last refused call of an object was and why, for hosts that report misuse.
// {C4B1E2A7-5D3F-4E61-9A0B-7F2C8D14E935}
inline constexpr MpGuid MP_IID_KIT_DIAGNOSTICS = {
    0xC4B1E2A7, 0x5D3F, 0x4E61, {0x9A, 0x0B, 0x7F, 0x2C, 0x8D, 0x14, 0xE9, 0x35}};

enum : int32_t { MP_OK = 0, MP_FAIL = -1, MP_NOSUPPORT = -2 };

enum MpKind : int32_t { MP_SUB_TYPE_AUDIO = 0, MP_SUB_TYPE_GUI = 1 };

// Pin kinds and directions.
enum MpPinKind : int32_t { MP_PIN_TEXT = 1, MP_PIN_MIDI = 2, MP_PIN_AUDIO = 5, MP_PIN_INT = 8, MP_PIN_BLOB = 10 };
enum MpPinDirection : int32_t { MP_IN = 0, MP_OUT = 1 };

// Events of one process call, in time order, as a linked list.
enum MpEventType : int32_t {
    EVENT_PIN_SET = 100,              // parm1 pin, parm2 size, data in parm3 (size <= 4) or extraData
    EVENT_PIN_STREAMING_START = 101,  // parm1 pin: the audio input streams
    EVENT_PIN_STREAMING_STOP = 102,   // parm1 pin: the audio input holds still
    EVENT_MIDI = 103,                 // parm1 pin, parm2 size, bytes in parm3 (size <= 4) or extraData
    EVENT_GRAPH_START = 104,          // once, in the first call: outputs send their values
};

struct MpEvent {
    int32_t timeDelta;  // sample offset in this call's block
    int32_t eventType;
    int32_t parm1;
    int32_t parm2;
    int32_t parm3;
    int32_t parm4;
    const char* extraData;
    MpEvent* next;
    const void* data() const {
        return parm2 <= 4 ? static_cast<const void*>(&parm3) : static_cast<const void*>(extraData);
    }
};

class IMpUnknown {
public:
    virtual int32_t queryInterface(const MpGuid& iid, void** object) = 0;  // [main]
    virtual int32_t addRef() = 0;                                          // [main]
    virtual int32_t release() = 0;                                         // [main] the last one destroys

protected:
    ~IMpUnknown() = default;
};

class IMpFactory : public IMpUnknown {
public:
    virtual int32_t createModuleObject(const char16_t* id, int32_t kind, IMpUnknown* host,
                                       void** object) = 0;  // [any thread]
};

// One row of a module's pin table (names and defaults in UTF-8).
struct MpPinEntry {
    const char* name;
    int32_t kind;       // MpPinKind
    int32_t direction;  // MpPinDirection
    const char* default_value;
};

struct MpModuleDescription {
    int32_t struct_size;
    const char16_t* id;
    int32_t kind;  // MpKind
    const MpPinEntry* pins;
    int32_t pin_count;
};

class IMpFactoryInfo : public IMpUnknown {
public:
    virtual int32_t getModuleCount() = 0;                                            // [main]
    virtual int32_t getModule(int32_t index, MpModuleDescription* description) = 0;  // [main] MP_OK or MP_FAIL
    // Why the calling thread's last createModuleObject failed ("" if it did not).       [any thread]
    virtual const char* lastError() = 0;
};

// Answered by the kit's DSP and GUI objects: the call the object refused last and why, as
// "call: what was wrong"; "" when it refused none. The text lives as long as the object.
class IMpKitDiagnostics : public IMpUnknown {
public:
    virtual const char* lastError() = 0;  // [any]
};

// DSP object.
class IMpPlugin : public IMpUnknown {
public:
    virtual int32_t open() = 0;                                      // [main] after every buffer is attached
    virtual int32_t setBuffer(int32_t pin, float* buffer) = 0;       // [main] attachBuffer; held for the object's life
    virtual void process(int32_t count, const MpEvent* events) = 0;  // [processing] processBlock
    virtual int32_t receiveMessageFromGui(int32_t id, int32_t size, const void* data) = 0;  // [processing]
};

// What the DSP object calls. [processing] includes the object's own open (openPlugin) on the
// main thread; the object never calls the host from any other thread.
class IMpPluginHost : public IMpUnknown {
public:
    // time: offset in the present block; pin: an output; the value as it travels (see above).
    // hostSetPin                                                                      [processing]
    virtual int32_t setPin(int32_t time, int32_t pin, int32_t size, const void* data) = 0;
    virtual int32_t setPinStreaming(int32_t time, int32_t pin, int32_t is_streaming) = 0;  // [processing]
    virtual int32_t sleep() = 0;                                                           // [processing] hostSleep
    virtual int32_t getSampleRate(float* rate) = 0;   // [processing] hostSampleRate
    virtual int32_t getBlockSize(int32_t* size) = 0;  // [processing]
    // Full path of `name` into out (max_chars UTF-16 units with the terminating zero). MP_FAIL
    // (and an empty text) when it does not fit.                        [processing] hostResolvePath
    virtual int32_t resolveFilename(const char16_t* name, int32_t max_chars, char16_t* out) = 0;
};

// GUI object.
class IMpUserInterface : public IMpUnknown {
public:
    virtual int32_t initialize() = 0;  // [main] initializeGui
    virtual int32_t setPin(int32_t pin, int32_t voice, int32_t size,
                           const void* data) = 0;               // [main] guiSetPin; -1 unknown pin
    virtual int32_t notifyPin(int32_t pin, int32_t voice) = 0;  // [main] guiNotifyPin; -1 unknown pin
};

// What the GUI object calls.
class IMpUserInterfaceHost : public IMpUnknown {
public:
    // guiTransmitPin                                                                        [main]
    virtual int32_t pinTransmit(int32_t pin, int32_t size, const void* data, int32_t voice) = 0;
    // guiResolvePath, as IMpPluginHost::resolveFilename                                     [main]
    virtual int32_t resolveFilename(const char16_t* name, int32_t max_chars, char16_t* out) = 0;
};

// Font information of a style: word 2 text colour, word 3 background colour (negative: none),
// Windows colour values 0x00BBGGRR.
struct MpFontInfo {
    int32_t size;
    int32_t color;
    int32_t color_background;
    int32_t flags;
    int32_t font_height;
    char facename[50];
};

// Drawing GUI.
class IMpGraphics : public IMpUnknown {
public:
    virtual int32_t paint(void* device_context) = 0;  // [main] an HDC
    virtual int32_t measure(int32_t width, int32_t height, int32_t* desired_width,
                            int32_t* desired_height) = 0;                         // [main]
    virtual int32_t arrange(int32_t r0, int32_t r1, int32_t r2, int32_t r3) = 0;  // [main] top, bottom, left, right
};

// What a drawing GUI calls.
class IMpGraphicsHost : public IMpUnknown {
public:
    virtual void invalidateRect(const int32_t* rect) = 0;  // [main] guiInvalidate; null: everything
    // guiFontInfo; font: an HFONT                                                  [main]
    virtual int32_t getFontInfo(const char* style, MpFontInfo* info, void** font) = 0;
};

}  // namespace gmpi

// The entry point's type.
using MpGetFactoryFunction = int32_t (*)(void** factory);
