// The VM classes every raw operation asks about, held as global references
// so that no call looks them up by name. Made once (at load, or on first
// use by a library that links the natives without their load hook) and
// freed at unload; the references never change in between, so threads read
// them without a lock.
#pragma once

#include <jni.h>

namespace pyljni {

struct JniClasses {
  jclass string = nullptr;
  jclass bytes = nullptr;
  // String[] and byte[][]: an object array takes both kinds of element
  // when both of these are assignable to its class.
  jclass stringArray = nullptr;
  jclass bytesArray = nullptr;
};

// The classes, made on first use; throws PylJavaException when the VM
// cannot give them (its exception pending).
const JniClasses& jniClasses(JNIEnv* env);
// Frees the references; the next use makes them again.
void releaseJniClasses(JNIEnv* env) noexcept;

}  // namespace pyljni
