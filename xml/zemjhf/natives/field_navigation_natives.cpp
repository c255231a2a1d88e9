// The navigation and description natives of com.orvane.vela.zem.ZemField:
// each native that reaches another field returns the handle of a new
// ZemField (new on every call, owned by the Java object that wraps it);
// length ranges come back as long[2] (see field_range.h).
#include "com_orvane_vela_zem_ZemField.h"
#include "com_orvane_vela_zem_ZemNativeObjects.h"
#include "field_natives.h"
#include "field_range.h"
#include "zemphf/zem_field_format.h"

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {

// The macros of field_natives.h pick this constant up by name, so it must be declared before the
// first of them is used.
constexpr const char* kUnit = "zemjhf/zemjhff";

// Moves a lookup's result, a temporary that would end with the full expression, into a ZemField
// that lives on behind a handle. Asking twice for the same field gives two handles, and each needs
// its own jniFinalize.
jlong newField(ZemField&& field) { return zemj::newHandle<ZemField>(std::move(field)); }

}  // namespace

// The library's initialisation: nothing to prepare.
extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemField_jhfLibInit(JNIEnv*, jclass) {
  ZEMJ_TRACE("ZemField_jhfLibInit", << "");
  if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Detail - zemjhf loaded" << std::flush;
}

// The part after the double underscore is JNI's encoding of the argument types, here long, int,
// int. The VM needs it because jniGetField is overloaded in Java. Changing a parameter type there
// changes this name too, and a mismatch shows up only at the first call, as an
// UnsatisfiedLinkError.
extern "C" JNIEXPORT jlong JNICALL Java_com_orvane_vela_zem_ZemField_jniGetField__JII(
    JNIEnv* env, jobject, jlong handle, jint index, jint options) {
  ZEMJ_TRACE("ZemField_jniGetField(index)",
             << "handle(" << handle << ") index(" << index << ") options(" << options << ") ");
  return zemj::onObject<ZemField, jlong>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // The casts keep the 32 bits, so a negative index is not stopped here: -1 asks for field
    // 4294967295.
    return newField(
        self.getField(static_cast<unsigned int>(index), static_cast<unsigned int>(options)));
  });
}

// In the encoded signature an underscore stands for the slash of a class name and _2 for the
// semicolon that ends it, so the arguments read long, String, int.
extern "C" JNIEXPORT jlong JNICALL
Java_com_orvane_vela_zem_ZemField_jniGetField__JLjava_lang_String_2I(JNIEnv* env, jobject,
                                                                     jlong handle, jstring name,
                                                                     jint option) {
  ZEMJ_TRACE("ZemField_jniGetField(name,opt)",
             << "handle(" << handle << ") opt(" << option << ") ");
  return zemj::onObject<ZemField, jlong>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // The name is converted inside the lambda so that a failing VM call throws JavaPending within
    // the native frame and not out through the JNI function. A null name is looked up as the empty
    // string.
    return newField(
        self.getField(ZemJUtil::jstrToStr(env, name), static_cast<ZemField::SearchOpt>(option)));
  });
}

// The macro supplies env and handle, so the list holds just the further arguments. It builds the
// short JNI name without a signature, which is enough while the Java method has no native
// overload.
ZEMJ_FIELD_NATIVE(jlong, jniFindField, jstring name, jint option) {
  ZEMJ_TRACE("ZemField_jniFindField", << "handle(" << handle << ") opt(" << option << ") ");
  return zemj::onObject<ZemField, jlong>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    return newField(
        self.findField(ZemJUtil::jstrToStr(env, name), static_cast<ZemField::SearchOpt>(option)));
  });
}

ZEMJ_FIELD_NATIVE(jlong, jniAt, jint index) {
  ZEMJ_TRACE("ZemField_jniAt", << "handle(" << handle << ") index(" << index << ") ");
  return zemj::onObject<ZemField, jlong>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // The index is converted as in jniGetField, but there are no options to pass.
    return newField(self.at(static_cast<unsigned int>(index)));
  });
}

ZEMJ_FIELD_NATIVE(jlong, jniGetParent) {
  ZEMJ_TRACE("ZemField_jniGetParent", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jlong>(
      env, kUnit, handle, __LINE__, [&](ZemField& self) { return newField(self.getParent()); });
}

ZEMJ_FIELD_NATIVE(jlong, jniGetDefault) {
  ZEMJ_TRACE("ZemField_jniGetDefault", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jlong>(
      env, kUnit, handle, __LINE__, [&](ZemField& self) { return newField(self.getDefault()); });
}

ZEMJ_FIELD_NATIVE(jlong, jniApplyFormat, jint format) {
  ZEMJ_TRACE("ZemField_jniApplyFormat", << "handle(" << handle << ") format(" << format << ") ");
  return zemj::onObject<ZemField, jlong>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // The int becomes the enum value unchecked. The format object ends with this call; what Java
    // receives is the handle of the new field made with it.
    const ZemFieldFormat dataFormat(static_cast<ZemFieldFormat::Format>(format));
    return newField(self.applyFormat(dataFormat));
  });
}

ZEMJ_FIELD_NATIVE(jint, jniGetNumOfFields, jint options) {
  ZEMJ_TRACE("ZemField_jniGetNumOfFields",
             << "handle(" << handle << ") options(" << options << ") ");
  return zemj::onObject<ZemField, jint>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // Kept in a local so that the trace shows the very value Java gets, after the conversion to
    // jint.
    const auto count = static_cast<jint>(self.getNumOfFields(static_cast<unsigned int>(options)));
    ZEMJ_TRACE_RETURN(count);
    return count;
  });
}

ZEMJ_FIELD_QUERY(jint, jniGetArrayLen, getArrayLen)

ZEMJ_FIELD_NATIVE(void, jniSetArrayLen, jint length) {
  ZEMJ_TRACE("ZemField_jniSetArrayLen", << "handle(" << handle << ") length(" << length << ") ");
  zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    self.setArrayLen(static_cast<unsigned int>(length));
  });
}

ZEMJ_FIELD_NATIVE(jlongArray, jniGetArrayLenRange) {
  ZEMJ_TRACE("ZemField_jniGetArrayLenRange", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jlongArray>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // The ZemJRange is a temporary, but it has no destructor and release just returns the array.
    // That array is a local reference of this native call, which the VM accepts as the return
    // value.
    return ZemJRange(env, self.getArrayLenRange()).release();
  });
}

ZEMJ_FIELD_NATIVE(jlongArray, jniGetValueLenRange) {
  ZEMJ_TRACE("ZemField_jniGetValueLenRange", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jlongArray>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // A range of 1 to 80 arrives in Java as {1, 80}; one without an upper limit has Long.MAX_VALUE
    // as its second element.
    return ZemJRange(env, self.getValueLenRange()).release();
  });
}

// A text keeps its UTF-16 units through ZemJUtil::newString, while a query passes its result
// through a static_cast to the JNI type, so a bool arrives as 1 or 0.
ZEMJ_FIELD_TEXT(jniGetName, getName)
ZEMJ_FIELD_QUERY(jint, jniGetType, getType)
ZEMJ_FIELD_QUERY(jint, jniGetNumericType, getNumericType)
ZEMJ_FIELD_QUERY(jint, jniGetDateType, getDateType)
ZEMJ_FIELD_QUERY(jint, jniGetFlags, getFlags)
ZEMJ_FIELD_QUERY(jboolean, jniIsArray, isArray)
ZEMJ_FIELD_QUERY(jboolean, jniIsGroup, isGroup)
ZEMJ_FIELD_QUERY(jboolean, jniIsRoot, isRoot)
ZEMJ_FIELD_QUERY(jboolean, jniIsInvalid, isInvalid)
ZEMJ_FIELD_QUERY(jboolean, jniIsEmpty, isEmpty)
ZEMJ_FIELD_QUERY(jboolean, jniIsNil, isNil)
ZEMJ_FIELD_QUERY(jboolean, jniIsDefaultValue, isDefaultValue)

ZEMJ_FIELD_NATIVE(void, jniDeclareNs, jstring field, jstring prefix, jstring uri) {
  ZEMJ_TRACE("ZemField_jniDeclareNs", << "handle(" << handle << ") ");
  zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // All three conversions finish before declareNs runs, so if one of them throws, nothing is
    // declared. A null string counts as empty.
    self.declareNs(ZemJUtil::jstrToStr(env, field), ZemJUtil::jstrToStr(env, prefix),
                   ZemJUtil::jstrToStr(env, uri));
  });
}

ZEMJ_FIELD_TEXT(jniGetNsPrefix, getNsPrefix)
ZEMJ_FIELD_TEXT(jniGetNsUri, getNsUri)
ZEMJ_FIELD_TEXT(jniGetLocalPart, getLocalPart)

// Deletes the handle's own ZemField; other handles on the same field stay
// valid. Handle 0 does nothing.
extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemField_jniFinalize(JNIEnv* env, jclass,
                                                                                jlong handle) {
  ZEMJ_TRACE("ZemField_jniFinalize", << "handle(" << handle << ") ");
  // Uses guarded and not onObject because a native that works on an object pins it, and retiring a
  // handle waits until its pins are gone: a thread finalising from inside onObject would wait for
  // itself.
  zemj::guarded<void>(env, kUnit, [&] { zemj::deleteHandle<ZemField>(handle); });
}

// Owned handle objects of this library not yet finalised; for tests that
// watch native memory.
extern "C" JNIEXPORT jlong JNICALL
Java_com_orvane_vela_zem_ZemNativeObjects_jniLiveObjects(JNIEnv*, jclass) {
  // One reading of a shared counter; other threads may create or finalise objects before Java
  // looks at the number, so a test should let them finish first.
  return static_cast<jlong>(zemj::liveObjects().load());
}
