// Documents and lookups for the child field tests: standalone documents
// parsed from text, field lookup by path text, the document written back.
#pragma once
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <string>

#include "core/tests/test_support.h"
#include "fields/tests/dom_text.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"

namespace child_test {

// Namespace handling off: names are compared as written.
inline constexpr uint32_t NO_NAMESPACES = 0x200;

inline ZemDcRef<ZemDcXmlDocStandalone> parse(const std::string& xml,
                                             uint32_t options = NO_NAMESPACES) {
  VobRc rc;
  auto* doc =
      new ZemDcXmlDocStandalone(rc, VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()),
                                nullptr, options, nullptr);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return ZemDcRef<ZemDcXmlDocStandalone>(doc);
}

inline ZemDcRef<ZemDcField> lookup(VobRc& rc, ZemDcQueriable& from, const char* path,
                                   uint32_t options = 0) {
  ZemDcPath parsed;
  parsed.parse(rc, VobUniString(path));
  if (rc.isError()) return ZemDcRef<ZemDcField>();
  return from.getField(rc, parsed, options);
}

// The field at the path, which must be found.
template <typename T = ZemDcField>
ZemDcRef<T> at(ZemDcQueriable& from, const char* path, uint32_t options = 0) {
  VobRc rc;
  ZemDcRef<ZemDcField> field = lookup(rc, from, path, options);
  EXPECT_TRUE(rc.isOk()) << path << ": " << rc.getMsg();
  EXPECT_TRUE(field) << path;
  return field ? ZemDcRef<T>(static_cast<T*>(field->cast(T::TYPE_ID))) : ZemDcRef<T>();
}

// The lookup gave no field and left the code and, when one is given, the
// message in rc.
inline ::testing::AssertionResult refused(const ZemDcRef<ZemDcField>& found, const VobRc& rc,
                                          uint32_t code, const char* message = nullptr) {
  const char* got = rc.getMsg() ? rc.getMsg() : "(none)";
  if (found) return ::testing::AssertionFailure() << "a field was found";
  if (rc.getRc() != static_cast<int32_t>(code))
    return ::testing::AssertionFailure() << "code " << rc.getRc() << ": " << got;
  if (message && (!rc.getMsg() || std::string(got) != message))
    return ::testing::AssertionFailure() << "message " << got;
  return ::testing::AssertionSuccess();
}

// The child identifiers' names of an element, "@" before attributes.
inline std::string childNames(ZemDcXmlElem& element, uint32_t options) {
  std::string names;
  const uint32_t count = element.getNumOfFields(options);
  for (uint32_t i = 0; i < count; ++i) {
    VobRc rc;
    ZemDcRef<ZemDcField> child = element.getFieldAt(rc, i, options);
    if (!names.empty()) names += ',';
    names += child ? child->getName().toString() : "?";
  }
  return names;
}

}  // namespace child_test
