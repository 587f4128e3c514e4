/*
 * Keeps the addresses of live objects and contexts in two sets; a handle is such an address, so
 * membership is tested before the pointer is followed. Selecting counts how many context slots
 * hold an object. Deletion frees an object at count zero and otherwise marks it, and the last slot
 * to release it frees it. A context is unregistered before its memory is freed.
 */
#include "hostbind/gdi/gdi_registry.h"

#include <mutex>
#include <unordered_set>

namespace vorlane::gdi {
namespace {

struct Registry {
    std::mutex lock;
    std::unordered_set<Object*> objects;
    std::unordered_set<Context*> contexts;
};

Registry& registry() {
    static Registry* const instance = new Registry;  // never destroyed: handles may outlive static destruction
    return *instance;
}

// Caller holds the lock.
void let_go(Object* object) {
    if (object == nullptr) return;
    // Stock objects never get delete_pending from delete_object, so they stay registered at count
    // zero. The mutex is not recursive, so the erase is done here and not through delete_object.
    --object->selections;
    if (object->delete_pending && object->selections == 0) {
        registry().objects.erase(object);
        free_object(object);
    }
}

}  // namespace

void free_object(Object* object) {
    if (object->font.face != nullptr) cairo_font_face_destroy(object->font.face);
    delete object;
}

Object* register_object(Object* object) {
    if (object == nullptr) return nullptr;
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    r.objects.insert(object);
    return object;
}

Object* find_object(HGDIOBJ handle) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    auto* object = static_cast<Object*>(handle);
    // Membership comes first: delete_pending may be read only once the address is known to be
    // live.
    if (r.objects.count(object) == 0 || object->delete_pending) return nullptr;
    return object;
}

bool delete_object(HGDIOBJ handle) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    auto* object = static_cast<Object*>(handle);
    if (r.objects.count(object) == 0 || object->delete_pending) return false;
    if (object->stock) return true;
    if (object->selections > 0) {
        object->delete_pending = true;
        return true;
    }
    r.objects.erase(object);
    free_object(object);
    return true;
}

Context* register_context(Context* context) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    r.contexts.insert(context);
    // Each slot filled beforehand is counted here, to balance the let_go in unregister_context.
    for (ObjectKind kind : {ObjectKind::pen, ObjectKind::brush, ObjectKind::font}) {
        if (Object* object = slot_of(*context, kind)) ++object->selections;
    }
    return context;
}

Context* find_context(HDC handle) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    auto* context = reinterpret_cast<Context*>(handle);
    return r.contexts.count(context) != 0 ? context : nullptr;
}

bool unregister_context(Context* context) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    if (r.contexts.erase(context) == 0) return false;
    for (ObjectKind kind : {ObjectKind::pen, ObjectKind::brush, ObjectKind::font}) {
        Object*& slot = slot_of(*context, kind);
        let_go(slot);
        slot = nullptr;
    }
    return true;
}

Object* select_into(HDC context_handle, HGDIOBJ object_handle) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    auto* context = reinterpret_cast<Context*>(context_handle);
    auto* object = static_cast<Object*>(object_handle);
    if (r.contexts.count(context) == 0 || r.objects.count(object) == 0 || object->delete_pending) return nullptr;
    Object*& slot = slot_of(*context, object->kind);
    Object* previous = slot;
    // Reselecting must not count one slot twice.
    if (previous == object) return previous;
    ++object->selections;
    slot = object;
    // Pen A, selected once and then deleted, waits with count 1; selecting pen B drops it to 0 and
    // frees A here.
    let_go(previous);
    return previous;
}

}  // namespace vorlane::gdi
