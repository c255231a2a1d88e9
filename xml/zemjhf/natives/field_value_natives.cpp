// The value natives of com.orvane.vela.zem.ZemField: get and set the
// field's value in each Java type, clear it, set it nil, and its character
// data. Value objects handed out (dates, durations, qualified names) are
// new on every call and owned by the Java object that wraps them.
#include <memory>
#include <utility>

#include "com_orvane_vela_zem_ZemField.h"
#include "field_natives.h"
#include "zemphf/zem_date.h"
#include "zemphf/zem_duration.h"
#include "zemphf/zem_qname.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {

// The same text as in field_navigation_natives.cpp, so the natives of ZemField report under one
// unit name although they are spread over two source files.
constexpr const char* kUnit = "zemjhf/zemjhff";

// A new value object filled from the field; deleted again when the get
// fails, so no handle leaks.
template <typename T>
jlong getValueObject(const ZemField& field) {
  // The unique_ptr holds the object while get, which may throw, fills it. T needs a default
  // constructor and a matching get overload in ZemField.
  auto value = std::make_unique<T>();
  field.get(*value);
  // Becomes a handle only once it is filled, so Java never sees a half-made value. From here on
  // the object belongs to the handle and goes when its own class finalises it, for a date through
  // the natives of ZemDate.
  return zemj::adoptHandle(std::move(value));
}

// Stores the object a second handle names (checked under its own name).
template <typename T>
void setFromHandle(JNIEnv* env, jlong handle, jlong other, const char* name, int line) {
  // The two handles are checked with different lines: the field's with the line of this shared
  // helper, the second one's with the line its caller passed in, which tells the four setters
  // below apart.
  zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // The pin must be a named local: it has to last until set has finished reading, or a finaliser
    // on another thread could free the object in between. It also comes before fromHandle, so that
    // a number which is no live T is refused first.
    const zemj::HandlePin pinned = zemj::pinChecked<T>(other, name, kUnit, line);
    self.set(zemj::fromHandle<T>(other));
  });
}

}  // namespace

ZEMJ_FIELD_NATIVE(jlong, jniGetLong) {
  ZEMJ_TRACE("ZemField_jniGetLong", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jlong>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    ZEMINT64 value = 0;
    // The type of the variable selects the get overload, and with it the conversion asked of the
    // field. The starting 0 is not a fallback: if get throws, the return below is not reached.
    self.get(value);
    ZEMJ_TRACE_RETURN(value);
    return static_cast<jlong>(value);
  });
}

ZEMJ_FIELD_NATIVE(jdouble, jniGetDouble) {
  ZEMJ_TRACE("ZemField_jniGetDouble", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jdouble>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    double value = 0;
    self.get(value);
    ZEMJ_TRACE_RETURN(value);
    return value;
  });
}

ZEMJ_FIELD_QUERY(jboolean, jniGetBool, getBool)

ZEMJ_FIELD_NATIVE(jstring, jniGetString) {
  ZEMJ_TRACE("ZemField_jniGetString", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jstring>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    ZemStr value;
    self.get(value);
    // The text is copied with its exact UTF-16 units, so an embedded NUL does not cut it short.
    return ZemJUtil::newString(env, value);
  });
}

ZEMJ_FIELD_NATIVE(jbyteArray, jniGetByteArray) {
  ZEMJ_TRACE("ZemField_jniGetByteArray", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jbyteArray>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    ZemDataBuffer value;
    self.get(value);
    // The bytes are copied into the Java array while the buffer is alive; the pointer from
    // getBuffer must not outlast this scope.
    return ZemJUtil::newByteArray(env, value.getBuffer(), value.getDataLen());
  });
}

ZEMJ_FIELD_NATIVE(jlong, jniGetDate) {
  ZEMJ_TRACE("ZemField_jniGetDate", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jlong>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // The type must be the one the ZemDate natives look their handles up by; with another, the
    // Java object would wrap a handle that they refuse.
    return getValueObject<ZemDateEx>(self);
  });
}

ZEMJ_FIELD_NATIVE(jlong, jniGetDuration) {
  ZEMJ_TRACE("ZemField_jniGetDuration", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jlong>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    return getValueObject<ZemDuration>(self);
  });
}

ZEMJ_FIELD_NATIVE(jlong, jniGetQName) {
  ZEMJ_TRACE("ZemField_jniGetQName", << "handle(" << handle << ") ");
  return zemj::onObject<ZemField, jlong>(
      env, kUnit, handle, __LINE__, [&](ZemField& self) { return getValueObject<ZemQName>(self); });
}

ZEMJ_FIELD_TEXT(jniGetCharacterData, getCharacterData)

extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemField_jniSet__JJ(JNIEnv* env, jobject,
                                                                               jlong handle,
                                                                               jlong value) {
  ZEMJ_TRACE("ZemField_jniSet(long)", << "handle(" << handle << ") value(" << value << ") ");
  // The C++ type behind jlong depends on the platform, so the cast makes sure that the 64-bit
  // integer overload of set is chosen.
  zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__,
                                 [&](ZemField& self) { self.set(static_cast<ZEMINT64>(value)); });
}

extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemField_jniSet__JD(JNIEnv* env, jobject,
                                                                               jlong handle,
                                                                               jdouble value) {
  ZEMJ_TRACE("ZemField_jniSet(double)", << "handle(" << handle << ") value(" << value << ") ");
  zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__,
                                 [&](ZemField& self) { self.set(static_cast<double>(value)); });
}

extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemField_jniSet__JLjava_lang_String_2(
    JNIEnv* env, jobject, jlong handle, jstring value) {
  ZEMJ_TRACE("ZemField_jniSet(String)", << "handle(" << handle << ") ");
  zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // A null Java string is stored just like an empty one. Nil is a state of its own, set through
    // jniSetNil.
    self.set(ZemJUtil::jstrToStr(env, value));
  });
}

// A null array stores an empty value, as an empty one does.
extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemField_jniSet__J_3B(JNIEnv* env,
                                                                                 jobject,
                                                                                 jlong handle,
                                                                                 jbyteArray value) {
  ZEMJ_TRACE("ZemField_jniSet(byte[])", << "handle(" << handle << ") ");
  zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // Holds the elements until the lambda ends, so they go back to the VM only after set has read
    // them, and also when set throws.
    const zemj::ByteArrayElements bytes(env, value);
    // An empty array may still have a data pointer, so the size decides: null and empty both call
    // set(nullptr, 0), while a three-byte array passes its pointer and 3.
    self.set(bytes.size() > 0 ? bytes.data() : nullptr, bytes.size());
  });
}

ZEMJ_FIELD_NATIVE(void, jniSetBool, jboolean value) {
  // A jboolean is an unsigned char, which a stream would print as a character; int makes it a
  // number.
  ZEMJ_TRACE("ZemField_jniSetBool", << "handle(" << handle << ") value(" << int{value} << ") ");
  // Any nonzero byte counts as true, not just 1.
  zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__,
                                 [&](ZemField& self) { self.setBool(value != 0); });
}

ZEMJ_FIELD_NATIVE(void, jniSetDate, jlong date) {
  ZEMJ_TRACE("ZemField_jniSetDate", << "handle(" << handle << ") date(" << date << ") ");
  // The name given here is the one the check uses for the second handle; it matches the label in
  // the trace line above.
  setFromHandle<ZemDateEx>(env, handle, date, "date", __LINE__);
}

ZEMJ_FIELD_NATIVE(void, jniSetDuration, jlong duration) {
  ZEMJ_TRACE("ZemField_jniSetDuration", << "handle(" << handle << ") dur(" << duration << ") ");
  setFromHandle<ZemDuration>(env, handle, duration, "dur", __LINE__);
}

ZEMJ_FIELD_NATIVE(void, jniSetQName, jlong qname) {
  ZEMJ_TRACE("ZemField_jniSetQName", << "handle(" << handle << ") qname(" << qname << ") ");
  setFromHandle<ZemQName>(env, handle, qname, "qname", __LINE__);
}

ZEMJ_FIELD_NATIVE(void, jniSetField, jlong field) {
  ZEMJ_TRACE("ZemField_jniSetField", << "handle(" << handle << ") field(" << field << ") ");
  // Both handles are ZemFields and may even be the same one. Pins are counted, so a second pin on
  // one object raises its count to 2, and the object stays held until both are gone.
  setFromHandle<ZemField>(env, handle, field, "field", __LINE__);
}

ZEMJ_FIELD_NATIVE(void, jniSetCharacterData, jstring text) {
  ZEMJ_TRACE("ZemField_jniSetCharacterData", << "handle(" << handle << ") ");
  zemj::onObject<ZemField, void>(env, kUnit, handle, __LINE__, [&](ZemField& self) {
    // A null text is passed on as the empty string.
    self.setCharacterData(ZemJUtil::jstrToStr(env, text));
  });
}

// Empty and nil are separate actions here, just as jniIsEmpty and jniIsNil ask about them
// separately.
ZEMJ_FIELD_ACTION(jniSetEmpty, setEmpty)
ZEMJ_FIELD_ACTION(jniSetNil, setNil)
