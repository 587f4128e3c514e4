// The file's one factory: finds a registration by id and kind and makes the object.
// MP_GetFactory lives here, beside registerModule, so that a plug-in that registers a
// module always links it.
#include "hostbind/v3/mp_factory.h"

#include <string>
#include <vector>

#include "hostbind/plugin_export.h"

namespace gmpi {

namespace {

// A function-local static is built on first use, so registrations run by static initializers in
// other source files find the list ready whatever order they run in.
std::vector<MpRegistration>& registry() {
    static std::vector<MpRegistration> registrations;
    return registrations;
}

// Per thread: hosts make modules on several threads at once (an LV2 host's instances, their
// workers), and each asks why its own call failed.
thread_local const char* t_last_error = "";

// Compares the text, not the pointers, since host and module hold separate strings. A null id
// matches nothing.
bool sameId(const char16_t* a, const char16_t* b) {
    if (a == nullptr || b == nullptr) return false;
    return std::u16string_view(a) == std::u16string_view(b);
}

class Factory final : public IMpFactory, public IMpFactoryInfo {
public:
    int32_t queryInterface(const MpGuid& iid, void** object) override {
        if (object == nullptr) return MP_FAIL;
        *object = nullptr;
        if (iid == MP_IID_UNKNOWN || iid == MP_IID_FACTORY)
            *object = static_cast<IMpFactory*>(this);
        else if (iid == MP_IID_FACTORY_INFO)
            *object = static_cast<IMpFactoryInfo*>(this);
        else
            return MP_NOSUPPORT;
        // No addRef is needed before returning, because the factory's count is constant.
        return MP_OK;
    }
    // The factory lives as long as the file is loaded.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }

    int32_t createModuleObject(const char16_t* id, int32_t kind, IMpUnknown* host, void** object) override {
        t_last_error = "";
        if (object == nullptr) return MP_FAIL;
        *object = nullptr;
        for (const MpRegistration& registration : registry()) {
            if (registration.kind != kind || !sameId(registration.id, id)) continue;
            MpMade made;
            try {
                made = registration.create(host);
            } catch (...) {
                made = {nullptr, kit::kConstructionThrew};
            }
            if (made.object == nullptr) {
                t_last_error = made.error;
                return MP_FAIL;
            }
            *object = made.object;
            return MP_OK;
        }
        return MP_NOSUPPORT;
    }

    int32_t getModuleCount() override { return static_cast<int32_t>(registry().size()); }
    int32_t getModule(int32_t index, MpModuleDescription* description) override {
        if (description == nullptr || description->struct_size < static_cast<int32_t>(sizeof(MpModuleDescription)) ||
            index < 0 || static_cast<std::size_t>(index) >= registry().size())
            return MP_FAIL;
        const MpRegistration& registration = registry()[static_cast<std::size_t>(index)];
        description->id = registration.id;
        description->kind = registration.kind;
        description->pins = registration.pins;
        description->pin_count = registration.pin_count;
        return MP_OK;
    }
    const char* lastError() override { return t_last_error; }
};

}  // namespace

bool registerModule(const MpRegistration& registration) {
    registry().push_back(registration);
    // The constant result lets the registration macros run this call as the initializer of a
    // static bool.
    return true;
}

}  // namespace gmpi

extern "C" VORLANE_EXPORT int32_t MP_GetFactory(void** factory) {
    static gmpi::Factory the_factory;
    if (factory == nullptr) return gmpi::MP_FAIL;
    *factory = static_cast<gmpi::IMpFactory*>(&the_factory);
    return gmpi::MP_OK;
}
