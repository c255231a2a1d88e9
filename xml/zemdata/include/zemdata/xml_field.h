// ZemDcXmlField: the base of every field over an XML document (the
// document, elements, attributes, processing instructions). It ties a field
// into its tree (identifier, parent, root, document, heap), keeps ancestors
// alive while a descendant is held, and keeps the tree's list of the 32 most
// recently used fields.
#pragma once
#include <cstdint>

#include "zemdata/interfaces.h"
#include "zemdata/xml_name.h"
#include "zemutil/auto_ptr.h"

class ZemDcXmlElem;

class ZEM_EXPORT ZemDcXmlField : public ZemDcField, public virtual ZemDcQueriable {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLFIELD;
  static constexpr uint32_t MAX_LRU = 32;
  // The document option that turns namespace handling on.
  static constexpr uint32_t DOC_NAMESPACES = 0x1;

  // Public: parents delete the children they made.
  ~ZemDcXmlField() override;
  ZemDcXmlField(const ZemDcXmlField&) = delete;
  ZemDcXmlField& operator=(const ZemDcXmlField&) = delete;

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLFIELD; }
  void* cast(ZemDcTypeId id) override;
  const VobFastHeapRef& getFastHeap() const override { return getHeap(); }

  const ZemDcXmlId& getId() const { return *id_; }
  ZemDcXmlField* getXmlParent() const { return parent_; }
  ZemDcXmlField* getXmlRoot() const { return root_; }
  // The document field of the tree.
  ZemDcXmlField* getDoc() const;
  bool isNsEnabled() const;
  bool isDirty() const { return dirty_; }
  virtual void setDirty() { dirty_ = true; }
  bool isTemporal() const { return temporal_; }
  void setTemporal() { temporal_ = true; }
  void resetTemporal() { temporal_ = false; }
  virtual const VobFastHeapRef& getHeap() const;
  // Sets the document's flag when the object is a field of this family.
  static void setCanRedeclareMdrPfx(const ZemDcObjectRef& object, bool flag);

  using ZemDcQueriable::getField;
  // The step as an identifier, looked up with getXmlField.
  ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPathItem& step, uint32_t options) override;
  // "doc()" gives the document; other identifiers name no sub-field here.
  // A class that keeps the identifier takes it out of the pointer.
  virtual ZemDcRef<ZemDcField> getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                           uint32_t options);
  // Resolves the name's unknown URI; the level of the declaration found
  // (-1: bound nowhere). Fields that are not elements ask their parent.
  virtual int32_t resolveUriForName(ZemDcXmlName& name, bool ignoreDefinition) const;
  // 20215 "XML namespaces handling is not enabled." when it is off.
  void checkNsHandling(VobRc& rc) const;
  // The definition's binding of the prefix while redeclaring is locked.
  bool searchSchemaPfxMap(const VobUniString& prefix, VobUniString& uri) const;
  // The top element of the tree (no reference added), or null.
  ZemDcXmlElem* getXmlTopElem() const;
  // The direct parent, or the element around a repetition for its items.
  ZemDcRef<ZemDcField> getParent() const override;
  int32_t getArrayIndex() const override { return -1; }
  // 20315: this field cannot be written alone.
  void write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) override;

  // Makes this field the newest of its tree's recently-used list; the
  // oldest of 33 leaves it and is freed when nothing holds it.
  void addToLru();
  // Hands an unreferenced field to its parent's freeChild.
  virtual void freeField();
  // Keeps the child; documents free some kinds.
  virtual void freeChild(ZemDcXmlField* child);

 protected:
  // A root field (no parent) needs the document: itself for a document,
  // another field for a detached tree, which then holds the document.
  ZemDcXmlField(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                const VobFastHeapRef& heap);
  void clearDirty() { dirty_ = false; }
  // On a root: hands this field's unreferenced children that only the
  // recently-used list still holds to freeChild (a document going).
  void freeListedChildren();
  // The document's option word; the document class gives it.
  virtual uint32_t getDocOptions() const { return 0; }
  void referenced() override;
  void unreferenced() override;

 private:
  struct RootRecord;

  void addToLru(ZemDcXmlField* field);
  void unlinkFromLru(ZemDcXmlField* field);
  bool isInLru(const ZemDcXmlField* field) const;
  bool isRoot() const { return root_ == this; }

  RootRecord* record_ = nullptr;    // root fields only
  ZemDcXmlField* older_ = nullptr;  // the next older field of the list
  ZemDcXmlField* newer_ = nullptr;  // the next newer field of the list
  ZemDcXmlField* root_;
  ZemDcXmlId* id_;
  ZemDcXmlField* parent_;
  bool dirty_ = true;
  bool temporal_ = false;
};
