// Java strings to and from the repository's strings, for this library's
// natives and for other Java-native code over the repository, which finds
// them by name (C linkage). Not installed: like every Java-native library
// this one is loaded by the JVM, never compiled against.
#pragma once

#include <jni.h>

#include <cstdint>

#include "vobjni_export.h"

class VobUniString;

// The longest Java string the helpers take (UTF-16 units).
inline constexpr uint32_t kVobJniMaxText = 64u * 1024u * 1024u;

extern "C" {
// Sets *out to the Java string's UTF-16 units (an embedded NUL kept).
// Returns 0; -1 with a Java exception pending for a null string, one
// longer than maxUnits (at most kVobJniMaxText) or a failed VM call.
VOBJNI_EXPORT int vobJniToUniString(JNIEnv* env, jstring text, uint32_t maxUnits,
                                    VobUniString* out);
// A new Java string (a local reference) with exactly the string's units;
// null with a Java exception pending when the VM fails.
VOBJNI_EXPORT jstring vobJniFromUniString(JNIEnv* env, const VobUniString* text);
}
