// Natives of the three option classes ZemMsgCreateOptions,
// ZemMsgWriteOptions and ZemMsgConvertOptions. They store what Java gives
// them unchecked, but for a code page name that does not fit whole; the
// object API checks the options where they are used.
#include "com_orvane_vela_zem_ZemMsgConvertOptions.h"
#include "com_orvane_vela_zem_ZemMsgCreateOptions.h"
#include "com_orvane_vela_zem_ZemMsgWriteOptions.h"
#include "value_natives.h"
#include "zemphf/zem_msg_options.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

#include <string_view>

RAS1_DEFINE_UNIT("ZEMJHF");

namespace {

void setEncodingWhole(ZemEncoding& encoding, const ZemStr& name, jint byteOrder, const char* unit) {
  if (!encoding.setCodePageWhole(std::string_view(name.getNative(), name.getNativeLen())))
    zemThrow(ZEMRC_INVALID_ENCODING, zemGetRcName(ZEMRC_INVALID_ENCODING), ZEMOP_HFAPI,
             "ZEMOP_HFAPI", ZemEncoding::kCodePageRefused, 0, __LINE__, "jniSetEncoding",
             "$Revision: 1.2 $", unit, zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
  encoding.setByteOrder(static_cast<ZemEncoding::ByteOrder>(byteOrder));
}

}  // namespace

// Constructor from the option word, clone, finalise, and the word itself.
#define ZEMJ_OPTION_WORD_NATIVES(Class)                                                \
  extern "C" JNIEXPORT jlong JNICALL Java_com_orvane_vela_zem_##Class##_jni##Class(    \
      JNIEnv* env, jclass, jint options) {                                             \
    ZEMJ_TRACE(#Class "_jni" #Class, << "options(" << options << ") ");                \
    return zemj::guarded<jlong>(env, kUnit, [&] {                                      \
      const jlong handle = zemj::newHandle<Class>(static_cast<unsigned int>(options)); \
      ZEMJ_TRACE_RETURN(handle);                                                       \
      return handle;                                                                   \
    });                                                                                \
  }                                                                                    \
  ZEMJ_CLONE(Class, Class)                                                             \
  ZEMJ_FINALIZE(Class, Class)                                                          \
  ZEMJ_GETTER(Class, Class, jint, jniGetOptions, getOptions)                           \
  ZEMJ_SETTER(Class, Class, jint, jniSetOptions, setOptions, unsigned int)

// The encoding's code page name (native text of at most 64 bytes) and byte
// order.
#define ZEMJ_OPTION_ENCODING_NATIVE(Class)                                                        \
  extern "C" JNIEXPORT void JNICALL Java_com_orvane_vela_zem_##Class##_jniSetEncoding(            \
      JNIEnv* env, jobject, jlong handle, jstring codePage, jint byteOrder) {                     \
    ZEMJ_TRACE(#Class "_jniSetEncoding",                                                          \
               << "handle(" << handle << ") byteOrder(" << byteOrder << ") ");                    \
    zemj::onObject<Class, void>(env, kUnit, handle, __LINE__, [&](Class& self) {                  \
      setEncodingWhole(self.getEncoding(), ZemJUtil::jstrToStr(env, codePage), byteOrder, kUnit); \
    });                                                                                           \
  }

#define ZEMJ_OPTION_NSURI_NATIVES(Class)                \
  ZEMJ_TEXT_GETTER(Class, Class, jniGetNsUri, getNsUri) \
  ZEMJ_TEXT_SETTER(Class, Class, jniSetNsUri, setNsUri)

namespace create_options {
constexpr const char* kUnit = "zemjhf/zemjmcop";
ZEMJ_OPTION_WORD_NATIVES(ZemMsgCreateOptions)
ZEMJ_OPTION_ENCODING_NATIVE(ZemMsgCreateOptions)
ZEMJ_OPTION_NSURI_NATIVES(ZemMsgCreateOptions)
}  // namespace create_options

namespace write_options {
constexpr const char* kUnit = "zemjhf/zemjmwop";
ZEMJ_OPTION_WORD_NATIVES(ZemMsgWriteOptions)
ZEMJ_OPTION_ENCODING_NATIVE(ZemMsgWriteOptions)
}  // namespace write_options

namespace convert_options {
constexpr const char* kUnit = "zemjhf/zemjmvop";
ZEMJ_OPTION_WORD_NATIVES(ZemMsgConvertOptions)
ZEMJ_OPTION_NSURI_NATIVES(ZemMsgConvertOptions)
}  // namespace convert_options
