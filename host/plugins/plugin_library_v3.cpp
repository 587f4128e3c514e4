// Loading a version-3 plug-in: its factory, and the module it holds (id, pins of both sides)
// read from the factory's description interface.
#include <dlfcn.h>

#include "common/utf16_text.h"
#include "host/plugins/plugin_library.h"
#include "host/text/host_error.h"
#include "hostbind/v3/mp_api.h"

namespace vorlane::host {

namespace {

// One unknown kind refuses the whole file, since the exception passes through pinsOf and the
// reader up to load.
PinKind kindOfVersion3(int32_t kind, const std::string& where) {
    switch (kind) {
        case gmpi::MP_PIN_TEXT: return PinKind::kText;
        case gmpi::MP_PIN_MIDI: return PinKind::kMidi;
        case gmpi::MP_PIN_AUDIO: return PinKind::kAudio;
        case gmpi::MP_PIN_INT: return PinKind::kInteger;
        case gmpi::MP_PIN_BLOB: return PinKind::kBlob;
        default: throw HostError(where + ": unknown pin kind " + std::to_string(kind));
    }
}

// The row's position becomes the pin's index, and null texts become empty ones. Names and defaults
// are copied as they stand, while the module's id is converted from UTF-16.
std::vector<PinInfo> pinsOf(const gmpi::MpModuleDescription& description, const std::string& where) {
    std::vector<PinInfo> pins;
    for (int32_t i = 0; i < description.pin_count; ++i) {
        const gmpi::MpPinEntry& row = description.pins[i];
        PinInfo pin;
        pin.index = i;
        pin.name = row.name != nullptr ? row.name : "";
        pin.kind = kindOfVersion3(row.kind, where + " pin " + std::to_string(i));
        pin.datatype = row.kind;
        pin.direction = row.direction == gmpi::MP_OUT ? Direction::kOut : Direction::kIn;
        pin.default_value = row.default_value != nullptr ? row.default_value : "";
        pins.push_back(std::move(pin));
    }
    return pins;
}

}  // namespace

// The destructor calls this only when factory_ is set, so there is no null test here.
void PluginLibrary::releaseFactory() { factory_->release(); }

void PluginLibrary::readVersion3() {
    const std::string where = "plug-in \"" + info_.file.string() + "\"";
    // load has already found this symbol, so the pointer is not null.
    auto get_factory = reinterpret_cast<MpGetFactoryFunction>(dlsym(handle_, "MP_GetFactory"));
    void* unknown = nullptr;
    if (get_factory(&unknown) != gmpi::MP_OK || unknown == nullptr)
        throw HostError(where + ": MP_GetFactory gave no factory");
    auto* base = static_cast<gmpi::IMpUnknown*>(unknown);
    void* answer = nullptr;
    if (base->queryInterface(gmpi::MP_IID_FACTORY, &answer) != gmpi::MP_OK || answer == nullptr)
        throw HostError(where + ": the factory does not answer the factory interface");
    // Stored at once, so that the destructor releases the factory if a later step throws.
    factory_ = static_cast<gmpi::IMpFactory*>(answer);
    // Cleared so that the null test after the second query cannot be satisfied by the pointer left
    // from the first.
    answer = nullptr;
    if (base->queryInterface(gmpi::MP_IID_FACTORY_INFO, &answer) != gmpi::MP_OK || answer == nullptr)
        throw HostError(where + ": the factory cannot list its modules");
    auto* listing = static_cast<gmpi::IMpFactoryInfo*>(answer);
    info_.version = 3;
    bool found_dsp = false;
    // A module's audio and GUI halves are separate entries with the same id, so the whole list is
    // walked; the halves may come in either order.
    for (int32_t i = 0; i < listing->getModuleCount(); ++i) {
        gmpi::MpModuleDescription description{};
        description.struct_size = sizeof description;
        // An entry that cannot be read is passed over and does not fail the file.
        if (listing->getModule(i, &description) != gmpi::MP_OK) continue;
        const std::string id = description.id != nullptr ? utf16ToUtf8(description.id) : "";
        // With ids A, B, A the first entry fixes A, the second is skipped and the third adds to
        // the first.
        if (!info_.id.empty() && id != info_.id) continue;  // one module per file: the first id
        // The id serves as the name too, so a search by either finds the module.
        info_.id = info_.name = id;
        if (description.kind == gmpi::MP_SUB_TYPE_AUDIO) {
            info_.pins = pinsOf(description, where);
            found_dsp = true;
        } else if (description.kind == gmpi::MP_SUB_TYPE_GUI) {
            info_.gui_pins = pinsOf(description, where);
            info_.has_panel = true;
        }
    }
    listing->release();
    // The flag, and not an empty pin list, decides: an audio module without pins is accepted,
    // while a file with only a GUI entry is refused.
    if (!found_dsp) throw HostError(where + ": the factory holds no DSP module");
}

}  // namespace vorlane::host
