// The stored XML document definitions of xml_test_formats.h by name, kept
// in the format cache for the whole test program.
#pragma once
#include <string>
#include <vector>

#include "vobmf/def_domains.h"
#include "vobmf/xml_doc_def.h"
#include "zemfmt/fmt_cache.h"

namespace zem_test {

inline const VobXmlDocDef& storedXmlDocDef(const char16_t* name) {
  static std::vector<ZemCachedFmtPtr> held;
  held.push_back(zemGetFmtCache().getFormat(
      VobDataDefDomain::getInstance().parseId(std::u16string(u":xs:") + name), nullptr));
  return static_cast<const VobXmlDocDef&>(held.back()->getDef());
}

}  // namespace zem_test
