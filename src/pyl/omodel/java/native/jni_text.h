// Text between Java and the messaging core: Java strings cross as UTF-8
// made from their UTF-16 units (not the VM's modified UTF-8), so characters
// outside the Basic Multilingual Plane arrive whole; only NUL takes the
// VM's two-byte form (C0 80) both ways, so it never ends a text early.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace pyljni {

// The string's UTF-8 text; nullopt for a null string. An unpaired surrogate
// becomes U+FFFD.
std::optional<std::string> utf8Of(JNIEnv* env, jstring text);
// A new Java string from UTF-8 text; a byte sequence that is no UTF-8
// becomes U+FFFD.
jstring newJavaString(JNIEnv* env, const char* text, size_t length);
jstring newJavaString(JNIEnv* env, const char* text);

}  // namespace pyljni
