// Natives of com.orvane.vela.zem.ZemMessage: create or parse, write,
// copy, names, last encoding. A message handle also serves the field
// natives (the message is its root field) but is finalised only here.
#include <algorithm>
#include <array>
#include <cstring>

#include "com_orvane_vela_zem_ZemMessage.h"
#include "native_frame.h"
#include "zemphf/zem_message.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

RAS1_DEFINE_UNIT("ZEMJHF");

template <>
struct zemj::HandleBase<ZemMessage> {
  using type = ZemField;
};

namespace {

constexpr const char* kUnit = "zemjhf/zemjhfm";
// The encoding record of jniGetLastEncoding: name length, byte order, name.
constexpr size_t kEncodingRecordSize = 128;
constexpr size_t kEncodingNameMax = 126;

jlong newMessage(const void* data, uint32_t length, const ZemStr& format,
                 const ZemMsgCreateOptions& options) {
  return zemj::newHandle<ZemMessage>(data, length, format, options);
}

}  // namespace

extern "C" JNIEXPORT jlong JNICALL
Java_com_orvane_vela_zem_ZemMessage_jniZemMessage__Ljava_lang_String_2J(JNIEnv* env, jclass,
                                                                        jstring format,
                                                                        jlong options) {
  ZEMJ_TRACE("ZemMessage_jniZemMessage(format,opt)", << "createOptions(" << options << ") ");
  return zemj::guarded<jlong>(env, kUnit, [&] {
    ZEMJ_CHECK(ZemMsgCreateOptions, options, "optHandle");
    const jlong handle = zemj::newHandle<ZemMessage>(
        ZemJUtil::jstrToStr(env, format), zemj::fromHandle<ZemMsgCreateOptions>(options));
    ZEMJ_TRACE_RETURN(handle);
    return handle;
  });
}

extern "C" JNIEXPORT jlong JNICALL
Java_com_orvane_vela_zem_ZemMessage_jniZemMessage___3BLjava_lang_String_2J(JNIEnv* env, jclass,
                                                                           jbyteArray data,
                                                                           jstring format,
                                                                           jlong options) {
  ZEMJ_TRACE("ZemMessage_jniZemMessage(data,format,opt)", << "createOptions(" << options << ") ");
  return zemj::guarded<jlong>(env, kUnit, [&] {
    ZEMJ_CHECK(ZemMsgCreateOptions, options, "optHandle");
    const ZemStr name = ZemJUtil::jstrToStr(env, format);
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "Detail - cppFormat(" << name.getNative() << ") " << std::flush;
    const zemj::ByteArrayElements bytes(env, data);
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "Detail - len(" << bytes.size() << ") " << std::flush;
    ZEMJ_TRACE_DUMP("data", bytes.data(), bytes.size());
    const jlong handle = newMessage(bytes.size() > 0 ? bytes.data() : nullptr, bytes.size(), name,
                                    zemj::fromHandle<ZemMsgCreateOptions>(options));
    ZEMJ_TRACE_RETURN(handle);
    return handle;
  });
}

extern "C" JNIEXPORT jbyteArray JNICALL
Java_com_orvane_vela_zem_ZemMessage_jniWrite(JNIEnv* env, jobject, jlong message, jlong options) {
  ZEMJ_TRACE("ZemMessage_jniWrite",
             << "msgHandle(" << message << ") optHandle(" << options << ") ");
  return zemj::guarded<jbyteArray>(env, kUnit, [&] {
    ZEMJ_CHECK(ZemMessage, message, "msgHandle");
    ZEMJ_CHECK(ZemMsgWriteOptions, options, "optHandle");
    ZemDataBuffer out;
    zemj::fromHandle<ZemMessage>(message).write(out, zemj::fromHandle<ZemMsgWriteOptions>(options));
    if (trc.on(0x04))
      trc.dump(__LINE__, out.getBuffer(), out.getDataLen())
          << "Dump result of write method: " << std::flush;
    return ZemJUtil::newByteArray(env, out.getBuffer(), out.getDataLen());
  });
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_orvane_vela_zem_ZemMessage_jniGetFormatName(JNIEnv* env, jobject, jlong handle) {
  ZEMJ_TRACE("ZemMessage_jniGetFormatName", << "handle(" << handle << ") ");
  return zemj::onObject<ZemMessage, jstring>(env, kUnit, handle, __LINE__, [&](ZemMessage& self) {
    return ZemJUtil::newString(env, self.getFormatName());
  });
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_orvane_vela_zem_ZemMessage_jniGetXmlDocName(JNIEnv* env, jobject, jlong handle) {
  ZEMJ_TRACE("ZemMessage_jniGetXmlDocName", << "handle(" << handle << ") ");
  return zemj::onObject<ZemMessage, jstring>(env, kUnit, handle, __LINE__, [&](ZemMessage& self) {
    return ZemJUtil::newString(env, self.getXmlDocName());
  });
}

extern "C" JNIEXPORT jlong JNICALL Java_com_orvane_vela_zem_ZemMessage_jniCopy(JNIEnv* env, jobject,
                                                                               jlong handle) {
  ZEMJ_TRACE("ZemMessage_jniCopy", << "handle(" << handle << ") ");
  return zemj::onObject<ZemMessage, jlong>(env, kUnit, handle, __LINE__, [&](ZemMessage& self) {
    const jlong copy = zemj::newHandle<ZemMessage>(self);
    ZEMJ_TRACE_RETURN(copy);
    return copy;
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_ZemMessage_jniFinalize(JNIEnv* env,
                                                                                  jclass,
                                                                                  jlong handle) {
  ZEMJ_TRACE("ZemMessage_jniFinalize", << "handle(" << handle << ") ");
  zemj::guarded<void>(env, kUnit, [&] { zemj::deleteHandle<ZemMessage>(handle); });
}

extern "C" JNIEXPORT jbyteArray JNICALL
Java_com_orvane_vela_zem_ZemMessage_jniGetLastEncoding(JNIEnv* env, jobject, jlong handle) {
  ZEMJ_TRACE("ZemMessage_jniGetLastEncoding", << "msgHandle(" << handle << ") ");
  return zemj::guarded<jbyteArray>(env, kUnit, [&] {
    ZEMJ_CHECK(ZemMessage, handle, "msgHandle");
    std::array<unsigned char, kEncodingRecordSize> record{};
    const ZemEncoding& encoding = zemj::fromHandle<ZemMessage>(handle).getLastEncoding();
    const ZemStr name(encoding.getCodePage(), ZemStr::NATIVE);
    if (!name.isEmpty()) {
      const size_t length = std::min<size_t>(name.getUtf8Len(), kEncodingNameMax);
      record[0] = static_cast<unsigned char>(length);
      std::memcpy(record.data() + 2, name.getUtf8(), length);
    }
    record[1] = static_cast<unsigned char>(encoding.getByteOrder() & 0xFF);
    return ZemJUtil::newByteArray(env, record.data(), kEncodingRecordSize);
  });
}
