// The registry of live handles that the Java-native libraries hand out:
// an owned object from its construction to its finaliser, a borrowed one
// (an object inside another, its keeper) until the keeper's finaliser. A
// handle is looked up by its value and type before anything reads it, so
// 0, a freed handle, a handle of another class or a made-up number is
// refused without being dereferenced. A native pins the handles it works
// on for the length of its call, and retiring an owned handle waits until
// no call holds it or a handle borrowed from it, so a close on one thread
// never frees an object a native on another thread is using. One
// process-wide table under a mutex (Java objects move between threads); it
// lives in zemjhf, which zemjspi links, because zemjspi works on the
// message handles zemjhf made.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "zemjhf_export.h"

namespace zemj {

// Enters an object as a live handle of its type; `keeper` is null for an
// owned object, else the owned object it lives in.
ZEMJHF_EXPORT void enterHandle(const void* object, const std::type_info& type, const void* keeper);
// Takes an owned object out with every handle borrowed from it, then
// waits until no pin holds it; false when it was no live owned handle of
// that type. Never called by a thread that holds a pin on the object.
ZEMJHF_EXPORT bool retireHandle(const void* object, const std::type_info& type);
ZEMJHF_EXPORT bool isLiveHandle(const void* object, const std::type_info& type);
// Pins a live handle of the type: its owned object (the keeper of a
// borrowed one) stays until unpinHandle of the returned owner. Null when
// the handle is not live.
ZEMJHF_EXPORT const void* pinHandle(const void* object, const std::type_info& type);
ZEMJHF_EXPORT void unpinHandle(const void* owner);

}  // namespace zemj
