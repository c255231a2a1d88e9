// The map language's scanners and both grammars on arbitrary text. The
// first byte chooses the grammar (even: current, odd: compatibility), the
// rest is UTF-8 map text. A failed parse must leave a position; an
// accepted one a tree of statements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tree/syntax_tree.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  const int32_t version = (data[0] & 1) ? 310 : 320;
  const VobUniString text(reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1));
  const std::u16string units = text.toUString();
  ZemMpStTree tree;
  VobRc rc;
  int32_t line = 0;
  int32_t column = 0;
  if (tree.parse(rc, line, column, units.c_str(), version)) {
    if (tree.getRoot() == nullptr || rc.isError()) abort();
  } else {
    if (rc.getRc() != 20001 || tree.getRoot() != nullptr || line == 0) abort();
  }
  return 0;
}
