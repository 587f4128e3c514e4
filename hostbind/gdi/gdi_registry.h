#pragma once
// Every live handle is registered, so a stale or foreign handle is refused
// instead of being followed. One lock guards the registry and the selection
// counts; drawing itself runs unlocked (a context belongs to one thread).
#include "hostbind/gdi/gdi_records.h"

namespace vorlane::gdi {

// Takes ownership; returns the object as its handle, or nullptr when out of memory.
Object* register_object(Object* object);
// The live object behind a handle (stock objects included), or nullptr.
Object* find_object(HGDIOBJ handle);
// Deletes or, when still selected, marks for deletion. False for unknown handles.
bool delete_object(HGDIOBJ handle);

Context* register_context(Context* context);
Context* find_context(HDC handle);
// Unregisters and lets go of the selected objects; the caller frees the rest.
bool unregister_context(Context* context);

// Puts the object into its slot of the context and returns the object it
// replaced; nullptr when either handle is not live.
Object* select_into(HDC context, HGDIOBJ object);

// Releases what an object owns (the font face) and the object itself.
void free_object(Object* object);

}  // namespace vorlane::gdi
