// Standalone documents for the element tests: parsed from text or made
// empty, written back as text, and fields found by path.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/tests/test_support.h"
#include "fields/tests/tree_fields.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"
#include "zemutil/data_buffer.h"

namespace {

// Writer options for the tests: no XML declaration, no margins.
constexpr uint32_t kPlainWrite = 0x1 | 0x4;

inline ZemDcRef<ZemDcXmlDocStandalone> parseDoc(const std::string& text, uint32_t options = 0) {
  VobRc rc;
  VobFastHeapRef heap = VobFastHeap::create(0);
  ZemDcRef<ZemDcXmlDocStandalone> doc(new (heap) ZemDcXmlDocStandalone(
      rc, heap, text.data(), static_cast<uint32_t>(text.size()), "UTF-8", options, nullptr));
  doc->setFastHeap(heap);
  EXPECT_EQ(rc.getRc(), 0) << text;
  return doc;
}

inline ZemDcRef<ZemDcXmlDocStandalone> emptyDoc(VobRc& rc, const ZemDcXmlName& root,
                                                uint32_t options = 0) {
  VobFastHeapRef heap = VobFastHeap::create(0);
  ZemDcRef<ZemDcXmlDocStandalone> doc(new (heap) ZemDcXmlDocStandalone(rc, heap, root, options));
  doc->setFastHeap(heap);
  return doc;
}

// The field at the path, which must exist.
inline ZemDcRef<ZemDcField> fieldAt(const ZemDcRef<ZemDcXmlDocStandalone>& doc, const char* path,
                                    uint32_t options = 0) {
  VobRc rc;
  ZemDcRef<ZemDcField> field = doc->getField(rc, parsed(path), options);
  EXPECT_EQ(rc.getRc(), 0) << path << ": " << (rc.getMsg() ? rc.getMsg() : "");
  return field;
}

inline ZemDcXmlElem* elemAt(const ZemDcRef<ZemDcXmlDocStandalone>& doc, const char* path) {
  ZemDcRef<ZemDcField> field = fieldAt(doc, path);
  return field ? static_cast<ZemDcXmlElem*>(field->cast(ZEMDC_XMLELEM)) : nullptr;
}

// The field written as UTF-8 text, or the return code's message.
inline std::string written(ZemDcField& field, uint32_t options = kPlainWrite) {
  VobRc rc;
  ZemDataBuffer buffer;
  field.write(rc, buffer, ZemEncoding("UTF-8"), options);
  if (rc.isError()) return std::string("error ") + std::to_string(rc.getRc());
  std::string text(buffer.getBuffer(), buffer.getDataLen());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace
