#pragma once
// The version-2 plug-in boundary: the plain records and call codes that a plug-in file and the
// host exchange. Module authors use SEModule_base / SEGUI_base instead of this file; the host
// includes it directly.
//
// Calling form (our choice, kept small and versioned):
//  * A plug-in exports two C functions (see SE_DECLARE_MODULE):
//        int32_t getModuleProperties(int32_t index, ModuleProperties* properties);
//        void*   makeModule(int32_t index, int32_t kind, seaudioMasterCallback2 callback, void* host_handle);
//    makeModule(0, 1, ...) returns an SEModuleCalls2* (processing object), makeModule(0, 2, ...) an
//    SEPanelCalls2* (panel object, modules with a panel only); anything else returns null.
//  * Every record starts with its size in bytes (struct_size), so it can grow; the host checks it.
//  * The host talks to an object only through the function pointers of its calls record; the
//    kit's trampolines catch every C++ exception and return kCallFailed, so no exception ever
//    crosses the boundary. The host stops using an object once a call failed.
//  * The object talks to the host through one callback with the service codes below.
//  * Thread and state of each call are noted beside it, as [thread & state].
//    "processing" is the thread that runs the blocks; "main" creates, opens and destroys.
//    Our host uses one thread for both, never two calls into one object at the same time.
#include <cstdint>

// Pin direction, datatype, status.
enum { DR_IN = 0, DR_OUT = 1 };
enum { DT_ENUM = 0, DT_TEXT = 1, DT_FSAMPLE = 5, DT_FLOAT = 6 };
enum { ST_STATIC = 0, ST_ONE_OFF = 1, ST_RUN = 2 };

// Pin flags (plain ints). 16: a text pin holding a file name, its extra text the extension.
// 65792: a pin that links the processing side and its panel ("gui_com_pin"); with 1024 added
// (66816) it is a panel-side pin without a variable, and the host binds nothing to it.
enum {
    IO_FILENAME = 16,
    IO_UI_COMMUNICATION = 512,
    IO_PANEL_ONLY = 1024,
    IO_PANEL_LINK = 65792,
};
static_assert((IO_PANEL_LINK | IO_PANEL_ONLY) == 66816);

// Module flags word of the plug-ins of this system, and the two panel words of modules with a panel.
inline constexpr int32_t kModuleFlagsWord = 2240;
inline constexpr int32_t kPanelWord1 = 66;
inline constexpr int32_t kPanelWord2 = 384;

// One pin, as getPinProperties describes it. Zeroed by the kit before each query.
struct PinDescription {
    void* variable_address;  // audio: address of a float* member (host writes the buffer address)
                             // enum: short member; float: float member;
                             // text: char* member (inputs: host-owned NUL-terminated 8-bit text;
                             //       outputs: the module points it at its own text)
    int direction;           // DR_IN / DR_OUT
    int datatype;            // DT_ENUM / DT_TEXT / DT_FSAMPLE / DT_FLOAT
    const char* name;
    const char* default_value;
    const char* datatype_extra;  // enum list, "range 0,255", file extension ...
    int flags;
    int spare;
};

// What getModuleProperties(0, ...) fills. The host sets struct_size before the call.
struct ModuleProperties {
    int32_t struct_size;
    const char* name;
    const char* id;  // the same text as name in this system
    const char* about;
    int32_t panel_words[2];  // 66, 384 for modules with a panel; 0, 0 otherwise
    int32_t flags;           // 2240
};

// Host callback of a processing object and of a panel object (the same shape).
using seaudioMasterCallback2 = intptr_t (*)(void* host_handle, int32_t code, int32_t index, intptr_t value, void* ptr,
                                            float opt);
using seGuiCallback = seaudioMasterCallback2;

// Services a processing object asks of the host.
enum SEHostService : int32_t {
    SE_TRANSMIT_PIN_STATUS = 0,     // index: output pin, value: status, ptr: const int64_t* sample clock
    SE_SAMPLE_CLOCK = 3,            // returns the clock of the current sample
    SE_PIN_VALUE_NOW = 8,           // index: input pin, ptr: float* out; returns 1, or 0 for no such pin
    SE_REQUEST_SLEEP = 10,          // no process calls until an input changes
    SE_SEND_TO_PANEL = 17,          // index: byte count, value: tag, ptr: data (copied by the host)
    SE_ALLOCATE_SHARED_TABLE = 20,  // ptr: SESharedTableRequest*; returns 1 when the block is new, else 0
    // Our additions:
    SE_PIN_STATUS = 1000,  // index: input pin; returns its present status 0/1/2 (-1: no such pin)
};

// Request record of SE_ALLOCATE_SHARED_TABLE. Same name: same memory; a new block is zero-filled.
// The name alone identifies a block (one host runs at one rate); the sample rate is a tag,
// -1 meaning "not tied to a rate". A request for more floats than an existing block holds fails:
// the variable is set to null and the call returns 0.
struct SESharedTableRequest {
    int32_t struct_size;
    float** address_variable;
    int32_t float_count;
    const char* name;
    float sample_rate;
};

// Services a panel object asks of the host.
enum SEPanelService : int32_t {
    SE_PANEL_REPAINT = 0,       // repaint soon
    SE_PANEL_MESSAGE_SIZE = 3,  // (512, 255) at creation, third; the host notes it, no result
    SE_PANEL_FONT_INFO = 10,    // index: the paint record's word, ptr: SEFontRequest*; returns the HFONT
    SE_PANEL_CREATED = 11,      // (0, 0) at creation, first; no result
    SE_PANEL_ACTIVATE = 13,     // (1) at creation, second; no result
};

// The creation handshake every panel makes (SEGUI_base does it): SE_PANEL_CREATED (0, 0),
// SE_PANEL_ACTIVATE (1), SE_PANEL_MESSAGE_SIZE (kPanelMessageBytes, 255).
inline constexpr int32_t kPanelMessageBytes = 512;

// Font information for a style. Word 2 text colour, word 3 background colour (negative: none);
// colours are Windows values 0x00BBGGRR.
struct SEFontInfo {
    int size;
    int color;
    int color_background;
    int flags;
    int font_height;
    char facename[50];
};

// Request record of SE_PANEL_FONT_INFO: the host fills *info and returns the font to select.
struct SEFontRequest {
    int32_t struct_size;
    const char* style;  // "tty"
    SEFontInfo* info;
};

// The paint record; context_handle is the word the panel hands back with SE_PANEL_FONT_INFO.
struct SEWndInfo {
    int width;
    int height;
    intptr_t context_handle;
};

inline constexpr int32_t kCallOk = 0;
inline constexpr int32_t kCallFailed = -1;  // the object threw; the host stops using it

// What the host calls on a processing object.
struct SEModuleCalls2 {
    int32_t struct_size;
    int32_t version;  // 2
    void* object;
    int32_t (*destroy)(SEModuleCalls2*);  // [main] last call
    int32_t (*get_pin_properties)(SEModuleCalls2*, int32_t index,
                                  PinDescription*);                            // [main] 1: filled, 0: past the last pin
    int32_t (*set_sample_rate)(SEModuleCalls2*, float);                        // [main & closed]
    int32_t (*set_block_size)(SEModuleCalls2*, int32_t);                       // [main & closed]
    int32_t (*open)(SEModuleCalls2*);                                          // [main] once, pins bound
    int32_t (*close)(SEModuleCalls2*);                                         // [main & open]
    int32_t (*pin_status_change)(SEModuleCalls2*, int32_t pin);                // [processing & open]
    int32_t (*process)(SEModuleCalls2*, int32_t start_offset, int32_t count);  // [processing & open]
    // Ours: the call the object refused last and why, "call: what was wrong" ("" when none);
    // the text lives as long as the object.                                      [any]
    const char* (*last_error)(SEModuleCalls2*);
};

// What the host calls on a panel object.
struct SEPanelCalls2 {
    int32_t struct_size;
    int32_t version;  // 2
    void* object;
    int32_t (*destroy)(SEPanelCalls2*);                                  // [main]
    int32_t (*paint)(SEPanelCalls2*, void* device_context, SEWndInfo*);  // [main] device_context is an HDC
    int32_t (*receive_from_dsp)(SEPanelCalls2*, int32_t tag, int32_t byte_count, const void* data);  // [main]
};

// Kinds for makeModule.
inline constexpr int32_t kMakeProcessing = 1;
inline constexpr int32_t kMakePanel = 2;

// Entry points (C linkage) by name.
using GetModulePropertiesFunction = int32_t (*)(int32_t index, ModuleProperties* properties);
using MakeModuleFunction = void* (*)(int32_t index, int32_t kind, seaudioMasterCallback2 callback, void* host_handle);

// A four-letter tag: "draw" -> the 32-bit value whose bytes, lowest first, are d, r, a, w.
constexpr int32_t fourcc(const char (&letters)[5]) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(letters[0])) |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[1])) << 8 |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[2])) << 16 |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[3])) << 24);
}
