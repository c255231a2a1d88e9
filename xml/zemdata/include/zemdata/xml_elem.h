// ZemDcXmlElem: the field of one XML element. It finds its DOM element
// again (or creates it) on demand and caches it until made dirty, reads and
// writes the element's text and typed value through the element's type
// handler, handles xsi:nil and xsi:type, and keeps the child fields it made
// (attributes, child elements, processing instructions).
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "zemdata/xml_elem_base.h"
#include "zemdata/xml_ns_maps.h"
#include "zemdata/xml_type_handler.h"
#include "zemdata/xml_type_handler_field.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMAttr;
class DOMElement;
XERCES_CPP_NAMESPACE_END

class ZemDcXmlDoc;

class ZEM_EXPORT ZemDcXmlElem : public ZemDcXmlElemBase,
                                public ZemDcGroup,
                                public ZemDcCharData,
                                public ZemDcXmlTypeHandlerField {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLELEM;

  // The child bookkeeping: children map, namespace maps and caches.
  struct ChildrenInfo;
  // The ordered list of child identifiers behind getNumOfFields.
  struct FieldsInfo;
  // Entries of the children map, one kind per identifier type.
  class ChildSlot;
  class ElemSlot;
  class FieldSlot;
  class PiSlot;

  // The answer of one step of the upward declaration search.
  enum CreateNsResult : uint32_t {
    NS_CONFLICT = 0,
    NS_DECLARE_BELOW = 1,
    NS_DECLARED = 2,
    NS_CACHED = 3
  };

  ~ZemDcXmlElem() override;

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLELEM; }
  void* cast(ZemDcTypeId id) override;
  // The type handler's complex type for a single element.
  const ZemDcComplexType& getComplexType() const override;
  // The DOM element exists.
  bool hasActualValue() const override;
  // A detached single element field over the same document.
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  // A detached single element field that reads the given element, a copy
  // of this one's that the caller keeps until the field is gone.
  ZemDcObjectRef cloneOver(XERCES_CPP_NAMESPACE::DOMElement* element) const;

  // ---- the DOM element ----
  // The element, looked up again after a dirty mark; null when missing.
  XERCES_CPP_NAMESPACE::DOMElement* getElement() const;
  // The element, created (with the missing ancestors) when missing.
  XERCES_CPP_NAMESPACE::DOMElement* createElement(VobRc& rc);
  // The handler of the field's current type, made on first use.
  ZemDcXmlTypeHandler& getTypeHandler() const;
  ZemDcXmlDoc* getXmlDoc() override;

  // ---- nil ----
  // xsi:nil is exactly "true".
  bool isNil() const;
  // Creates the element, empties its text and sets xsi:nil to "true".
  void setNil(VobRc& rc);

  // ---- clearing ----
  // The attribute of the identifier's filter, or null.
  const XERCES_CPP_NAMESPACE::DOMAttr* getFilterAttribute() const;
  // Removes the content and the attributes but the filter attribute and
  // the xsi attributes that must stay.
  void clearElem(bool keepXsiType, bool keepOwnPrefixDecl);
  // The element cleaner's mark: the filter attribute stays as it is.
  bool isCleaning() const { return cleaning_; }
  void setCleaning(bool cleaning) { cleaning_ = cleaning; }

  // ---- text ----
  VobUniString getCharData(VobRc& rc) const override;
  void setCharData(VobRc& rc, const VobUniString& text) override;

  // ---- the type handler's view ----
  ZemDcField* getField() override { return this; }
  ZemDcXmlElem* getXmlElem() override { return this; }
  void emptyField(VobRc& rc) override;
  void setFieldText(VobRc& rc, const VobUniString& text) override;
  VobUniString getFieldText(VobRc& rc) override;

  // ---- field operations ----
  using ZemDcXmlField::getField;
  ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPathItem& step, uint32_t options) override {
    return ZemDcXmlField::getField(rc, step, options);
  }
  // Removes the element from its parent node.
  void setNothing() override;
  // Documents, record groups and elements are assigned structurally;
  // other values go through the type handler.
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  // The whole document for the root element, else this element alone.
  void write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) override;
  void setDirty() override;
  void checkXsiType(VobRc& rc) override;
  void handleEvent(Event event, ZemDcXmlTypedField* field, int32_t index) override;
  // A child element was appended as the last child: only the child fields
  // whose name it bears can find something new, and of those not a single
  // view that holds its element already (the first match stays first).
  void childElementAdded(const XERCES_CPP_NAMESPACE::DOMElement& added);

  // ---- child fields ----
  // The child field of an identifier; the pointer gives the identifier up
  // when it is kept.
  ZemDcRef<ZemDcField> getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                   uint32_t options) override;
  ZemDcRef<ZemDcField> getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                   const ZemSchDeclUse* declUse, uint32_t options);
  // A temporal element or attribute field for the declaration use.
  ZemDcRef<ZemDcField> getTempXmlElem(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                      const ZemSchDeclUse& declUse, uint32_t options);
  ZemDcRef<ZemDcField> getTempXmlAttr(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                      const ZemSchDeclUse& declUse, uint32_t options);
  uint32_t getNumOfFields(uint32_t options) const override;
  ZemDcRef<ZemDcField> getFieldAt(VobRc& rc, uint32_t index, uint32_t options) override;

  // ---- namespaces ----
  // Records the URI of a child element (prefix, local name).
  void declareNs3(VobRc& rc, const VobUniString& prefix, const VobUniString& localName,
                  const VobUniString& uri);
  // Resolves the URIs of a child identifier's name and filter name.
  void resolveUri(VobRc& rc, ZemDcXmlId& id) const;
  VobUniString getTranslPrefix(const ZemDcXmlName& name, bool ignoreDefinition);
  VobUniString getTranslPrefix(VobRc& rc) override;
  // The prefix of the DOM element.
  VobUniString getRealPrefix(VobRc& rc) const;
  void removeNsDecl(const VobUniString& prefix) override;
  // Puts a declaration of the name's URI in force for a new child node;
  // true when it is in force, and the prefix to use.
  bool createNsDecl(VobRc& rc, const ZemDcXmlName& name, int32_t level, VobUniString& prefix);

 protected:
  ZemDcXmlElem(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
               const ZemSchDeclUse* declUse, const ZemSchDecl* decl, const VobFastHeapRef& heap);
  // A detached copy: no parent, the source's document and declarations.
  ZemDcXmlElem(const ZemDcXmlElem& other, const VobFastHeapRef& heap);

  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;

  void removeNsDeclFromChildren(const VobUniString& prefix) override;
  // Finds the DOM element of this field.
  virtual XERCES_CPP_NAMESPACE::DOMElement* findElementImpl() = 0;
  // Creates and inserts the DOM element of this field.
  virtual XERCES_CPP_NAMESPACE::DOMElement* createElementImpl(VobRc& rc) = 0;
  virtual void clearNsDeclCache();

  ChildrenInfo* getChildrenInfo() const { return children_; }
  FieldsInfo* getFieldsInfo() const { return fieldsInfo_; }
  // Marks the child identifier list stale and the child fields dirty.
  void setChildrenDirty();
  // Takes the element (null for none) as the one a search finds now: this
  // field has just created it, or a search over fewer nodes found it.
  void keepCreatedElement(XERCES_CPP_NAMESPACE::DOMElement* made);

 private:
  using NsKey = std::pair<VobUniString, VobUniString>;

  const ZemSchDeclUse* findDeclUse(const ZemDcXmlId& id) const;
  // The children map's entry for a new child identifier.
  std::unique_ptr<ChildSlot> makeSlot(ZemDcXmlId& id, const ZemSchDeclUse* use);
  // The attribute that this element's filter tests.
  bool isFilterOf(const ZemDcXmlId& id) const;
  ChildrenInfo& createChildrenInfo();
  const std::vector<zemauto_ptr<ZemDcXmlId>>& getFieldIdList(uint32_t options);
  // The element chain of the upward declaration search.
  class NsChain;

  CreateNsResult checkAndCreateNs(VobRc& rc, const NsKey& key, VobUniString& prefix,
                                  VobUniString& declName, int64_t depth, bool generated);
  // The namespace-declaration cache, or null when none was made.
  ZemDcXmlNsPairMap* getNsDeclCache() const;
  ZemDcXmlNsPairMap& createNsDeclCache();
  void destroyChildren();

  mutable XERCES_CPP_NAMESPACE::DOMElement* element_ = nullptr;
  ChildrenInfo* children_ = nullptr;
  FieldsInfo* fieldsInfo_ = nullptr;
  mutable ZemDcXmlTypeHandlerRef typeHandler_;
  bool xsiTypeChecked_ = false;
  bool cleaning_ = false;
};
