// ZemSpi.convert: a message converted through a stored conversion map by
// the conversion engine (the process's map cache), raw bytes in and out,
// so Java tools can try a map on sample data.
#include <string>
#include <vector>

#include "com_orvane_vela_zemspi_ZemSpi.h"
#include "native_frame.h"
#include "vobmf/def_domains.h"
#include "zemconv/convert.h"
#include "zemconv/map_cache.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMJSPI");

namespace {
constexpr const char* kUnit = "zemspi/zemjspi/zemjconv";
}  // namespace

extern "C" JNIEXPORT jbyteArray JNICALL
Java_com_orvane_vela_zemspi_ZemSpi_jniConvert(JNIEnv* env, jclass, jstring mapId, jbyteArray data) {
  ZEMJ_TRACE("ZemSpi_jniConvert", << "map(" << zemj::traceText(env, mapId) << ") ");
  return zemj::guarded<jbyteArray>(env, kUnit, [&] {
    const ZemStr idText = ZemJUtil::jstrToStr(env, mapId);
    const VobId map = VobMapDefDomain::getInstance().parseId(
        std::u16string(idText.getUtf16(), idText.getUtf16Len()));
    // The engine reads the input through a buffer over storage of its own.
    std::vector<char> bytes;
    {
      const zemj::ByteArrayElements elements(env, data);
      bytes.assign(elements.data(), elements.data() + elements.size());
    }
    ZemDataBuffer input;
    if (!bytes.empty()) input.set(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ZemDataBuffer output;
    zemConvert(zemGetMapCache(), map, input, output, false, nullptr);
    ZEMJ_TRACE_DUMP("result", output.getBuffer(), output.getDataLen());
    return ZemJUtil::newByteArray(env, output.getBuffer(), output.getDataLen());
  });
}
