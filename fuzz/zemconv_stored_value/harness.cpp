// The stored form of one value (ZemSpiExpr::readField) on arbitrary bytes:
// a record is refused with 20014 or a conversion's error, or read; a value
// read is written back and must read again as the same type and text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "vobutil/error.h"
#include "zemconv/spi_expr.h"
#include "zemphf/zem_field.h"
#include "zemutil/data_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  ZemField value;
  try {
    value = ZemSpiExpr::readField(data, static_cast<uint32_t>(size));
  } catch (const VobError& error) {
    if (error.getReturnCode() == 0) abort();
    return 0;
  }
  ZemDataBuffer first;
  ZemSpiExpr::writeField(value, first);
  ZemDataBuffer second;
  ZemSpiExpr::writeField(ZemSpiExpr::readField(first.getBuffer(), first.getDataLen()), second);
  if (first.getDataLen() < 8 || first.getDataLen() != second.getDataLen() ||
      std::memcmp(first.getBuffer(), second.getBuffer(), first.getDataLen()) != 0)
    abort();
  return 0;
}
