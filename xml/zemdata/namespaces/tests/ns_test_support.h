// DOM documents for the namespace tests: parsed from text, written back.
#pragma once
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <memory>
#include <string>

#include "core/tests/test_support.h"
#include "fields/tests/dom_text.h"
#include "zemdom/xml_parser.h"

// Xerces hands a document back through release(), which also frees its nodes, so the smart pointer
// needs this deleter in place of plain delete.
struct NsReleaseDoc {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};
using NsDocPtr = std::unique_ptr<xercesc::DOMDocument, NsReleaseDoc>;

// The returned pointer owns the document. Elements reached through it, such as those from
// nsDescend(), are bare pointers that end with it.
inline NsDocPtr nsParse(const std::string& text) {
  return NsDocPtr(zemParseDocImpl(text.data(), static_cast<uint32_t>(text.size()), 0, nullptr,
                                  nullptr, nullptr, nullptr, nullptr));
}

// The element reached from the document element by first-child steps.
inline xercesc::DOMElement* nsDescend(xercesc::DOMDocument& doc, int levels) {
  xercesc::DOMElement* element = doc.getDocumentElement();
  // Zero levels gives the document element itself; in <r><a><b/></a></r> two levels give b. Each
  // element stepped from must exist, so the document has to be at least levels deep, except that
  // the last step may give null.
  for (int i = 0; i < levels; ++i) element = element->getFirstElementChild();
  return element;
}

// ---- documents of fields ----

#include "zemdata/field_path.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_attr.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"

inline VobUniString nsU(const char* text) { return VobUniString(text); }

// A document field with its root element field and its text.
template <typename Doc>
struct NsDocOf {
  // Holding this reference keeps the document field alive while a test works with fields taken
  // from root().
  ZemDcRef<Doc> doc;

  ZemDcXmlElem& root() const { return *doc->getRoot(); }
  // The text starts at the document element, so expected strings carry no XML declaration.
  std::string xml() const { return domText(doc->getDocument()->getDocumentElement()); }
};
using NsFieldDoc = NsDocOf<ZemDcXmlDocStandalone>;

inline NsFieldDoc nsParsedDoc(const std::string& text, uint32_t options = 0) {
  VobRc rc;
  // The document field is placed in this heap and is also given it for its own use.
  VobFastHeapRef heap = VobFastHeap::create(0);
  NsFieldDoc made{ZemDcRef<ZemDcXmlDocStandalone>(new (heap) ZemDcXmlDocStandalone(
      rc, heap, text.data(), static_cast<uint32_t>(text.size()), nullptr, options, nullptr))};
  // EXPECT is needed here because ASSERT returns without a value, which a function with a result
  // cannot do. A failed parse is therefore reported and the document is still returned.
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return made;
}

inline NsFieldDoc nsNamedDoc(const char* prefix, const char* local, const char* uri,
                             uint32_t options = 0) {
  VobRc rc;
  VobFastHeapRef heap = VobFastHeap::create(0);
  // This document starts from a root name instead of text: prefix, local part and namespace URI.
  const ZemDcXmlName name(nsU(prefix), nsU(local), ZemDcUri(nsU(uri)));
  NsFieldDoc made{
      ZemDcRef<ZemDcXmlDocStandalone>(new (heap) ZemDcXmlDocStandalone(rc, heap, name, options))};
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return made;
}

inline ZemDcPath nsPath(const char* text) {
  VobRc rc;
  ZemDcPath path;
  // An empty string is not parsed and leaves the default path.
  if (*text) path.parse(rc, nsU(text));
  EXPECT_TRUE(rc.isOk()) << text << ": " << rc.getMsg();
  return path;
}

// The field at the path below the base; null with rc set when missing.
inline ZemDcRef<ZemDcField> nsField(VobRc& rc, ZemDcXmlField& base, const char* path) {
  return base.getField(rc, nsPath(path), 0);
}

// cast() returns an untyped pointer to the part of the object that the type id names, so it must
// be turned back into exactly that T. An empty reference or a field of another kind gives null.
template <typename T>
T* nsAs(const ZemDcRef<ZemDcField>& field) {
  return field && field->canCast(T::TYPE_ID) ? static_cast<T*>(field->cast(T::TYPE_ID)) : nullptr;
}

// A path that leads to some other kind of field sets no error and gives an empty reference, so
// callers that go on to use the result assert it first.
inline ZemDcRef<ZemDcXmlElem> nsElem(ZemDcXmlField& base, const char* path) {
  VobRc rc;
  ZemDcRef<ZemDcField> field = nsField(rc, base, path);
  EXPECT_TRUE(rc.isOk()) << path << ": " << rc.getMsg();
  return ZemDcRef<ZemDcXmlElem>(nsAs<ZemDcXmlElem>(field));
}

inline ZemDcRef<ZemDcXmlAttr> nsAttr(ZemDcXmlField& base, const char* path) {
  VobRc rc;
  ZemDcRef<ZemDcField> field = nsField(rc, base, path);
  EXPECT_TRUE(rc.isOk()) << path << ": " << rc.getMsg();
  return ZemDcRef<ZemDcXmlAttr>(nsAs<ZemDcXmlAttr>(field));
}

// Makes the element's DOM node and returns the document text.
inline std::string nsCreated(const NsFieldDoc& doc, ZemDcXmlElem& element) {
  VobRc rc;
  EXPECT_NE(element.createElement(rc), nullptr) << rc.getMsg();
  return doc.xml();
}
