// Sample messages: an empty container of the format filled with generated
// values and written out without margins; and the freeing of what the
// library hands out.
#include <cstdlib>
#include <cstring>

#include "spi_errors.h"
#include "spi_names.h"
#include "vobutil/allocation.h"
#include "vobutil/rc.h"
#include "zemdata/conversion.h"
#include "zemdata/interfaces.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/gen_filler.h"
#include "zemspi/zemspi.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"
#include "zemutil/error_raise.h"

namespace {

// The field layer's write options: XML without margins (0x1, what the
// object API's NO_MARGINS passes down) and without reordering the children
// into schema order (0x2): the sample is generated in that order already.
constexpr uint32_t kWriteNoMargins = 0x1 | 0x2;

bool generate(const char* formatName, char** generatedMsg, uint32_t* generatedMsgSize,
              char** errmsg) {
  using namespace zemspi;
  if (!generatedMsg) invalidArgument("No generatedMsg was given.", "zemSPIGenerateMessage");
  const ZemCachedFmtPtr format = zemGetFmtCache().getFormat(
      formatId(checkedText(formatName, "format name")), nullptr);
  if (!format) zemThrowCheck("format", __LINE__, __FILE__);

  VobRc rc;
  const VobFastHeapRef heap;
  ZemDcRef<ZemDcField> field;
  {
    const ZemDcObjectRef container = ZemDcMdr::get().createObject(rc, heap, format, 0);
    if (container) field = ZemDcRef<ZemDcField>(rc, container, 0, heap);
  }
  if (rc.isError()) zemThrowRcCore(rc);
  if (!field) zemThrowCheck("field", __LINE__, __FILE__);

  uint32_t counter = 1;
  try {
    ZemGenFiller filler(field, counter);
    format->getDef().accept(filler);
  } catch (const ZemGenError& error) {
    storeError(errmsg, copyText(error.what()));
    return false;
  }

  ZemDataBuffer out;
  field->write(rc, out, ZemEncoding(nullptr), kWriteNoMargins);
  if (rc.isError()) {
    storeError(errmsg, copyText(rc.getMsg() ? rc.getMsg() : "NULL"));
    return false;
  }
  const uint32_t length = out.getDataLen();
  char* message = static_cast<char*>(vobMalloc(size_t{length} + 1));
  if (length) std::memcpy(message, out.getBuffer(), length);
  message[length] = '\0';
  *generatedMsg = message;
  if (generatedMsgSize) *generatedMsgSize = length;
  return true;
}

}  // namespace

extern "C" int32_t zemSPIGenerateMessage(const char* formatName, char** generatedMsg,
                                         uint32_t* generatedMsgSize, char** errmsg) {
  return zemspi::guarded(errmsg, 0, [&]() -> int32_t {
    return generate(formatName, generatedMsg, generatedMsgSize, errmsg);
  });
}

extern "C" void zemSPIFree(void* block) {
  if (block && block != zemspi::kOutOfMemory) std::free(block);
}

extern "C" void zemSPIFreeError(char* errmsg) { zemSPIFree(errmsg); }
