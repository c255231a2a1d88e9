// Documents and lookups for the child field tests: standalone documents
// parsed from text, field lookup by path text, the document written back.
#pragma once
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <string>

#include "vobutil/error.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"
#include "zemdom/node_writer.h"
#include "zemutil/data_buffer.h"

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

// The node as XML text, without declaration or line ends around it.
inline std::string text(const xercesc::DOMNode* node) {
  ZemDataBuffer buffer;
  zemWriteNodeImpl(node, buffer, 0, nullptr);
  std::string written(buffer.getBuffer(), buffer.getDataLen());
  if (written.rfind("<?xml ", 0) == 0) written.erase(0, written.find("?>") + 2);
  std::string out;
  for (char c : written)
    if (c != '\n' && c != '\r') out += c;
  return out;
}

inline std::string text(ZemDcXmlDoc& doc) { return text(doc.getDocument()); }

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

// The code of the error that the action raises, or 0.
template <typename Action>
uint32_t raisedCode(Action action) {
  try {
    action();
  } catch (const VobErrorFull& error) {
    return error.getReturnCode();
  }
  return 0;
}

}  // namespace child_test
