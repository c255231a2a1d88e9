// ZemDcXmlDoc: the field of a whole XML document, root of its field tree.
// It owns the DOM document and the root element field, carries the option
// word that every field of the tree reads, and answers the steps that start
// at a document: "doc()" and the root element.
#pragma once
#include <cstdint>

#include "zemdata/xml_field.h"
#include "zemutil/ref_count.h"

namespace XERCES_CPP_NAMESPACE {
class DOMDocument;
}

class ZemXmlSchema;
class ZemSchDecl;
class ZemDcXmlElem;
class ZemDcXmlTypedField;
class ZemDcDefinition;
class ZemCachedFmt;

class ZEM_EXPORT ZemDcXmlDoc : public ZemDcXmlField, public ZemDcGroup {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLDOC;
  // Option bits.
  static constexpr uint32_t OLD_TEXT_FORMAT = 0x10;
  static constexpr uint32_t PRESERVE_SPACES = 0x40;
  static constexpr uint32_t PARSE_OPTION_4 = 0x80;
  static constexpr uint32_t PARSE_OPTION_1 = 0x100;
  static constexpr uint32_t NAMESPACES_DISABLED = 0x200;
  static constexpr uint32_t BINARY_HEX = 0x1000;

  // Takes the DOM document over (it may be null); namespaces are handled
  // unless disabled.
  ZemDcXmlDoc(uint32_t options, XERCES_CPP_NAMESPACE::DOMDocument* dom, const VobFastHeapRef& heap);
  // Options, can-redeclare flag and a deep copy of the DOM document; no
  // schema and no root field (the derived class sets them).
  ZemDcXmlDoc(const ZemDcXmlDoc& other, const VobFastHeapRef& heap);
  // Root identifier, root element field with its subtree, owned schema,
  // DOM document, in that order.
  ~ZemDcXmlDoc() override;

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLDOC; }
  void* cast(ZemDcTypeId id) override;
  const ZemDcComplexType& getComplexType() const override { return getDocComplexType(); }
  static const ZemDcComplexType& getDocComplexType();
  // The DOM document has a child node.
  bool hasActualValue() const override;

  uint32_t getOptions() const { return options_; }
  bool isSchemaTypes() const { return (options_ & OLD_TEXT_FORMAT) == 0; }
  // Raises an internal error once the DOM document was released.
  XERCES_CPP_NAMESPACE::DOMDocument* getDocument() const;
  // The caller owns the DOM document from then on.
  XERCES_CPP_NAMESPACE::DOMDocument* releaseDomNode();
  ZemDcXmlElem* getRoot() const { return root_; }
  // Never null: a schema of no kind is made on first need.
  ZemXmlSchema& getSchema() const;
  // A schema of a real kind (not the no-schema placeholder).
  bool hasSchema() const;
  // The options with a binary text form: as given when they choose one,
  // hexadecimal when the document asks for it, else the default.
  uint32_t getBinOption(uint32_t options, uint32_t defaultForm) const;
  bool getCanRedeclareMdrPfx() const { return canRedeclare_; }
  void setCanRedeclareMdrPfx(bool flag) { canRedeclare_ = flag; }

  // Not supported: an internal check failure.
  const ZemSchDecl* findGlobalDecl(bool isAttribute, const ZemDcXmlName& name) const;

  // Removes the DOM document's children; the root field looks again.
  void setNothing() override;
  // A document's root element, or an element assigned to this document.
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  // "doc()".
  void getPathItem(ZemDcPathItem& item) const override;
  ZemUtRange getValueLenRange() const override;
  ZemDcRef<ZemDcField> getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                   uint32_t options) override;
  // Forwards to the root element.
  int32_t resolveUriForName(ZemDcXmlName& name, bool ignoreDefinition) const override;
  // Processing-instruction fields go once unreferenced; others stay.
  void freeChild(ZemDcXmlField* child) override;

  // ---- what each kind of document gives ----
  // The definition of the whole document, or none.
  virtual ZemRef<ZemDcDefinition> getXmlDocDef() const = 0;
  // The cached record format, or none.
  virtual const ZemCachedFmt* getCachedFmt() const = 0;
  // Writes one element of this document alone.
  virtual void writeElement(VobRc& rc, ZemDcXmlElem& element, ZemDataBuffer& out,
                            const ZemEncoding& encoding, uint32_t options) = 0;
  using ZemDcXmlField::getDef;
  // The definition of a typed field of this document.
  virtual ZemRef<ZemDcDefinition> getDef(const ZemDcXmlTypedField& field) const = 0;

  using ZemDcXmlField::getField;
  ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPathItem& step, uint32_t options) override {
    return ZemDcXmlField::getField(rc, step, options);
  }
  // Always one: the root element.
  uint32_t getNumOfFields(uint32_t options) const override;
  ZemDcRef<ZemDcField> getFieldAt(VobRc& rc, uint32_t index, uint32_t options) override;

 protected:
  // Takes both over; an old, different root field or identifier goes.
  void setRoot(zemauto_ptr<ZemDcXmlId>& id, zemauto_ptr<ZemDcXmlElem>& root);
  const ZemDcXmlId* getRootId() const { return rootId_; }
  // Takes the schema over when it is another one; an owned old one goes.
  void setSchema(zemauto_ptr<ZemXmlSchema>& schema);
  // Takes the DOM document over; an old, different one is released.
  void setDoc(XERCES_CPP_NAMESPACE::DOMDocument* dom);
  // The parser's option bits for this document.
  uint32_t getParseOpt() const;
  uint32_t getDocOptions() const override { return options_; }
  // The writer options after making sure the root element exists; 0 with
  // the failure in rc.
  uint32_t prepareWrite(VobRc& rc, uint32_t options);
  // Reorders the element's children into schema order (unless option 0x2
  // or without a real schema); the writer options, or 0 on failure.
  uint32_t prepareWrite(VobRc& rc, uint32_t options, ZemDcXmlElem& element);
  // Binds the schema's prefixes, "xsi" and "xs" on the root element.
  void declarePrefixes();

 private:
  ZemDcRef<ZemDcField> getElement(VobRc& rc, ZemDcXmlId& id, uint32_t options);
  bool checkFilter(const ZemDcXmlId& id);

  uint32_t options_;
  XERCES_CPP_NAMESPACE::DOMDocument* dom_;
  bool domReleased_ = false;
  mutable zemauto_ptr<ZemXmlSchema> schema_;
  ZemDcXmlElem* root_ = nullptr;
  ZemDcXmlId* rootId_ = nullptr;
  bool canRedeclare_ = true;
};

// Sets a document's can-redeclare flag for a scope; the saved value comes
// back when the mode goes. A mode without a document does nothing.
class ZEM_EXPORT ZemDcXmlDocMode {
 public:
  ZemDcXmlDocMode(const ZemDcRef<ZemDcXmlDoc>& doc, bool canRedeclare)
      : doc_(doc), saved_(doc ? doc->getCanRedeclareMdrPfx() : false) {
    setCanRedeclareMdrPfx(canRedeclare);
  }
  ~ZemDcXmlDocMode() {
    if (doc_) doc_->setCanRedeclareMdrPfx(saved_);
  }
  // Holds the same document (one more reference) and the same saved value,
  // which each of the two puts back when it goes.
  ZemDcXmlDocMode(const ZemDcXmlDocMode& other) : doc_(other.doc_), saved_(other.saved_) {}
  // Takes the other's document and saved value; a document let go gets
  // its own value back first.
  ZemDcXmlDocMode& operator=(const ZemDcXmlDocMode& other) {
    if (doc_.get() != other.doc_.get()) {
      if (doc_) doc_->setCanRedeclareMdrPfx(saved_);
      doc_ = other.doc_;
    }
    saved_ = other.saved_;
    return *this;
  }
  // Sets the document's flag for the rest of the scope.
  void setCanRedeclareMdrPfx(bool canRedeclare) {
    if (doc_) doc_->setCanRedeclareMdrPfx(canRedeclare);
  }

 private:
  ZemDcRef<ZemDcXmlDoc> doc_;
  bool saved_;
};
