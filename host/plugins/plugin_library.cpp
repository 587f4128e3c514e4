/*
 * Opens a plug-in file, tells its interface version from the symbols it exports, and for version 2
 * copies the module record and pin table into ModuleInfo. The library object exists before the
 * file is opened, so a throw from a reader closes the file through the destructor. The file's path
 * is stored before either reader runs, because both name it in their errors. Texts are converted
 * into strings of the host's own, so the description does not point into the plug-in.
 */
#include "host/plugins/plugin_library.h"

#include <dlfcn.h>

#include "host/text/host_error.h"
#include "host/text/windows_1252.h"

namespace vorlane::host {

namespace {

// Stands in for the host while the pin table is read: it answers 0 to every call and touches none
// of the arguments.
intptr_t answerNothing(void*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

PinKind kindOfVersion2(int datatype, const std::string& where) {
    switch (datatype) {
        case DT_ENUM: return PinKind::kEnum;
        case DT_TEXT: return PinKind::kText;
        case DT_FSAMPLE: return PinKind::kAudio;
        case DT_FLOAT: return PinKind::kFloat;
        default: throw HostError(where + ": unknown pin datatype " + std::to_string(datatype));
    }
}

// A module's own texts, in its code page, as the host shows them.
std::string textOr(const char* text) { return text != nullptr ? windows1252ToUtf8(text) : ""; }

}  // namespace

std::shared_ptr<PluginLibrary> PluginLibrary::load(const std::filesystem::path& file) {
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    std::shared_ptr<PluginLibrary> library(new PluginLibrary());
    // RTLD_NOW makes a missing symbol fail here instead of at some later call; RTLD_LOCAL keeps
    // one plug-in's exports from resolving symbols in another.
    library->handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library->handle_ == nullptr) {
        const char* why = dlerror();
        throw HostError("cannot load plug-in \"" + file.string() + "\": " + (why != nullptr ? why : "unknown error"));
    }
    library->info_.file = file;
    auto properties = reinterpret_cast<GetModulePropertiesFunction>(dlsym(library->handle_, "getModuleProperties"));
    library->make_module_ = reinterpret_cast<MakeModuleFunction>(dlsym(library->handle_, "makeModule"));
    // Version 2 needs both of its entry points; a file that exports these and MP_GetFactory is
    // read as version 2.
    if (properties != nullptr && library->make_module_ != nullptr) {
        library->readVersion2(properties);
    } else if (dlsym(library->handle_, "MP_GetFactory") != nullptr) {
        library->readVersion3();
    } else {
        throw HostError("\"" + file.string() +
                        "\" is not a module: it exports neither getModuleProperties/makeModule "
                        "nor MP_GetFactory");
    }
    return library;
}

PluginLibrary::~PluginLibrary() {
    // The factory's code lives in the file, so it must be released before dlclose can unmap it.
    if (factory_ != nullptr) releaseFactory();
    if (handle_ != nullptr) dlclose(handle_);
}

void PluginLibrary::readVersion2(GetModulePropertiesFunction properties) {
    const std::string where = "plug-in \"" + info_.file.string() + "\"";
    ModuleProperties record{};
    record.struct_size = sizeof(ModuleProperties);
    if (properties(0, &record) != 1 || record.name == nullptr)
        throw HostError(where + ": getModuleProperties(0) gave no module");
    info_.version = 2;
    info_.name = textOr(record.name);
    // A module that gives no id is known by its name in both fields.
    info_.id = record.id != nullptr ? textOr(record.id) : info_.name;
    info_.about = textOr(record.about);
    info_.flags = record.flags;
    info_.panel_words[0] = record.panel_words[0];
    info_.panel_words[1] = record.panel_words[1];

    // The pin table needs an object; a throw-away one with a host that answers nothing.
    auto* calls = static_cast<SEModuleCalls2*>(make_module_(0, kMakeProcessing, &answerNothing, nullptr));
    // A smaller struct_size means a table that may lack the entries called below.
    if (calls == nullptr || calls->struct_size < static_cast<int32_t>(sizeof(SEModuleCalls2)))
        throw HostError(where + ": makeModule(0, 1) made no processing object");
    // An answer of 0 normally ends the table; the bound stops a module that never gives one.
    for (int index = 0; index < 100000; ++index) {
        PinDescription pin{};
        const int32_t answer = calls->get_pin_properties(calls, index, &pin);
        if (answer == kCallFailed) {
            // The object is a raw pointer that nothing else frees, so this path and the catch
            // below destroy it before the error leaves.
            calls->destroy(calls);
            throw HostError(where + ": getPinProperties(" + std::to_string(index) + ") failed");
        }
        if (answer == 0) break;
        PinInfo info;
        info.index = index;
        info.name = textOr(pin.name);
        info.direction = pin.direction == DR_OUT ? Direction::kOut : Direction::kIn;
        info.datatype = pin.datatype;
        info.default_value = textOr(pin.default_value);
        info.extra = textOr(pin.datatype_extra);
        info.flags = pin.flags;
        // Without an address for its variable, the pin is marked as having none.
        info.has_variable = pin.variable_address != nullptr;
        try {
            info.kind = kindOfVersion2(pin.datatype, where + " pin " + std::to_string(index));
        } catch (...) {
            calls->destroy(calls);
            throw;
        }
        info_.pins.push_back(std::move(info));
    }
    calls->destroy(calls);

    // Modules with a panel carry the panel words.
    info_.has_panel = record.panel_words[0] != 0 || record.panel_words[1] != 0;
}

}  // namespace vorlane::host
