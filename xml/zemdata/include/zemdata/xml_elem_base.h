// ZemDcXmlElemBase: the base of every field that stands for XML elements
// (single, repeating and undeclared elements). It matches DOM elements
// against identifiers (name or URI and local part, and the step's attribute
// filter), makes new DOM elements with their fixed, default and filter
// attributes, and keeps the namespace declarations made through the field.
#pragma once
#include <cstdint>
#include <map>

#include "zemdata/xml_typed_field.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMAttr;
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

class ZemDcXmlElem;
class ZemDcPath;

class ZEM_EXPORT ZemDcXmlElemBase : public ZemDcXmlTypedField {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLELEMBASE;
  // Flag word: the element is to be created, never searched for.
  static constexpr uint32_t ELEM_CREATE_ONLY = 0x4;
  // Flag word: this element or one below it had a namespace declaration.
  static constexpr uint32_t ELEM_HAS_NS_DECL = 0x1;

  // What a child tells its parent element in handleEvent.
  enum Event : uint32_t {
    EV_CHILD_CREATED = 0,
    EV_CHILD_REMOVED = 1,
    EV_CHILD_ATTR_CHANGED = 2,
    EV_ATTR_CHANGED = 3
  };
  // Prefix to URI, by code units.
  using NsDeclMap = std::map<VobUniString, VobUniString>;

  ~ZemDcXmlElemBase() override;

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLELEMBASE; }
  void* cast(ZemDcTypeId id) override;

  // The element field above this one (through a repetition), or null.
  ZemDcXmlElem* getXmlParentElem() const { return getParentElemField(); }
  // The step of this field: translated name, index, "@" filter name, value.
  void getPathItem(ZemDcPathItem& item) const override;
  int32_t resolveUriForName(ZemDcXmlName& name, bool ignoreDefinition) const override;

  uint32_t getElemOpt() const { return elemOpt_; }
  void setElemOpt(uint32_t options) { elemOpt_ = options; }
  void addElemOpt(uint32_t options) { elemOpt_ |= options; }

  // Namespace declarations made through the field interface.
  void declareNs(const VobUniString& prefix, const VobUniString& uri);
  void declareNs(VobRc& rc, const ZemDcPath& path, const VobUniString& prefix,
                 const VobUniString& uri, uint32_t options);
  virtual void removeNsDecl(const VobUniString& prefix);
  bool hasNsDecl() const { return (elemOpt_ & ELEM_HAS_NS_DECL) != 0; }
  // Marks this element and its element ancestors.
  void setHasNsDecl();
  const NsDeclMap* getNsDecls() const { return nsDecls_; }

  // Takes a field of another tree over; repeating elements refuse.
  virtual ZemDcXmlField* import(ZemDcXmlField& field, uint32_t options) = 0;
  // A child (or this element's attribute) changed.
  virtual void handleEvent(Event event, ZemDcXmlTypedField* field, int32_t index) = 0;

  // The text of its name that an element must bear to match the name: the
  // qualified name when the name's URI is unknown, else the local name
  // (the URI is compared too).
  static const VobUniString& matchedNameText(const ZemDcXmlName& name);

  // The attribute of the element that the name names, or null.
  static XERCES_CPP_NAMESPACE::DOMAttr* getAttr(const XERCES_CPP_NAMESPACE::DOMElement* element,
                                                const ZemDcXmlName& name);

 protected:
  ZemDcXmlElemBase(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                   const ZemSchDeclUse* declUse, const ZemSchDecl* decl,
                   const VobFastHeapRef& heap);
  ZemDcXmlElemBase(const ZemDcXmlElemBase& other, const VobFastHeapRef& heap);

  virtual void removeNsDeclFromChildren(const VobUniString& prefix) = 0;
  // removeNsDeclFromChildren on the element, with the removals it causes
  // further down queued instead of nested: a deep tree costs no stack.
  static void removeNsDeclBelow(ZemDcXmlElemBase& element, const VobUniString& prefix);
  ZemDcXmlElem* getParentElemField() const;
  // The node's name in the document's namespace mode.
  ZemDcXmlName getNodeName(const XERCES_CPP_NAMESPACE::DOMNode* node) const;

  // Whether the node is an element of that name; the filter is not tested.
  static bool matchName(const XERCES_CPP_NAMESPACE::DOMNode* node, const ZemDcXmlName& name);
  // Whether the node is the element that the identifier names.
  static bool matchElement(const XERCES_CPP_NAMESPACE::DOMNode* node, const ZemDcXmlId& id);
  // Whether the element carries the identifier's filter (true without one).
  static bool matchesFilterOf(const XERCES_CPP_NAMESPACE::DOMNode* element, const ZemDcXmlId& id);
  // Same length, same code units; a missing attribute reads as empty.
  static bool matchFilter(const char16_t* value, bool exists, const VobUniString& filter);
  // The node or the first following sibling that matches, or null.
  static XERCES_CPP_NAMESPACE::DOMElement* findFirst(const XERCES_CPP_NAMESPACE::DOMNode* node,
                                                     const ZemDcXmlId& id);
  XERCES_CPP_NAMESPACE::DOMElement* findFirst(const XERCES_CPP_NAMESPACE::DOMNode* node) const;
  XERCES_CPP_NAMESPACE::DOMElement* findNext(const XERCES_CPP_NAMESPACE::DOMElement* element) const;

  // A new DOM element for this field, not yet in the tree.
  XERCES_CPP_NAMESPACE::DOMElement* createElement(VobRc& rc);
  // A new DOM element appended as the parent element's last child.
  XERCES_CPP_NAMESPACE::DOMElement* addElement(VobRc& rc, XERCES_CPP_NAMESPACE::DOMElement* parent);
  // The schema's fixed and default attributes and the filter attribute.
  void addFilterAndAttrs(VobRc& rc, XERCES_CPP_NAMESPACE::DOMElement* element);
  // One attribute; the name's URI is resolved when unknown.
  void addAttr(VobRc& rc, XERCES_CPP_NAMESPACE::DOMElement* element, ZemDcXmlName& name,
               int32_t declLevel, const VobUniString& value);
  // Writes one "xmlns" attribute.
  static void addNsDecl(XERCES_CPP_NAMESPACE::DOMElement& element, const VobUniString& prefix,
                        const VobUniString& uri);

 private:
  NsDeclMap* nsDecls_ = nullptr;
  uint32_t elemOpt_ = 0;
};
