// The assignments between XML fields: the chooser for pairs of definitions
// with an XML side, the copy of an element of the same declaration, the
// piecewise copy of element content, and the copies between an element and
// a whole document. The four concrete assignments are shared, stateless
// objects.
#pragma once
#include <cstdint>

#include "vobutil/uni_string.h"
#include "zemdata/definition.h"
#include "zemdata/field_path.h"

class ZemDcXmlElem;
class ZemDcXmlDoc;

class ZEM_EXPORT ZemDcXmlAssignment : public ZemDcAssignment {
 public:
  ZemDcXmlAssignment() = default;
  // A copy is a new object: its count starts at 0.
  ZemDcXmlAssignment(const ZemDcXmlAssignment&) : ZemDcAssignment() {}
  ZemDcXmlAssignment& operator=(const ZemDcXmlAssignment&) { return *this; }

  // The assignment for a pair of definitions of which one is XML.
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);
};

class ZEM_EXPORT ZemDcXmlToXmlAssignment : public ZemDcXmlAssignment {
 public:
  static const char16_t ms_xmlns[];
  static const char16_t ms_xmlnsColon[];
  // "xmlns" exactly.
  static bool isDefaultXmlNs(const VobUniString& name);
  // "xmlns", or longer than 6 characters and beginning with "xmlns:".
  static bool isXmlNs(const VobUniString& name);
};

// Both elements are declared by the same declaration and both documents
// have the same namespace handling: the source subtree is copied as DOM.
class ZEM_EXPORT ZemDcXmlSameDeclAssignment : public ZemDcXmlAssignment {
 public:
  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
              uint32_t options) const override;
  static ZemRef<ZemDcAssignment> get();

 protected:
  // The shared instance is never freed.
  void unreferenced() override {}

 private:
  void doAssign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                uint32_t options) const;
};

// The content of one element copied piece by piece (value, attributes,
// children) through the target's own fields, as the content models of the
// two types allow.
class ZEM_EXPORT ZemDcXmlFromXmlContentAssignment : public ZemDcXmlToXmlAssignment {
 public:
  enum TypeField : uint32_t {
    TF_EMPTY = 0,
    TF_MIXED = 1,
    TF_ELEMENT_ONLY = 2,
    TF_SIMPLE_CONTENT = 3,
    TF_SIMPLE_TYPE = 4
  };
  enum Action : uint32_t {
    ACTION_ATTRIBUTES = 1,
    ACTION_ELEMENTS = 2,
    ACTION_MIXED = 4,
    ACTION_VALUE = 8
  };

  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
              uint32_t options) const override;
  static ZemRef<ZemDcAssignment> get();
  static uint32_t getActions(TypeField target, TypeField source);
  static TypeField getType(const ZemDcRef<ZemDcXmlElem>& elem);

 private:
  void doAssign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                uint32_t options) const;
};

// A whole document from an element: the element's child of the root's
// name becomes the root.
class ZEM_EXPORT ZemDcXmlToDocAssignment : public ZemDcXmlAssignment {
 public:
  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
              uint32_t options) const override;
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);
};

// An element from a whole document: the root goes into the element's
// child of its name, comments and processing instructions along.
class ZEM_EXPORT ZemDcXmlFromDocAssignment : public ZemDcXmlAssignment {
 public:
  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
              uint32_t options) const override;
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);
};

// The name of the attribute that declares the prefix: "xmlns" for none,
// else "xmlns:" and the prefix.
ZEM_EXPORT VobUniString zemNsDeclAttrName(const char16_t* prefix);
