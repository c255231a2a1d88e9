// XML fields for the tests: a node that makes a child per element name on
// demand, as document or element, with a count of live nodes.
#pragma once
#include <string>
#include <vector>

#include "fields/tests/tree_fields.h"
#include "zemdata/xml_field.h"

namespace {

inline int liveNodes = 0;

// A document or element that makes a child per element name on demand and
// keeps it; a document made with freeChildren frees unreferenced children.
class FakeNode : public ZemDcXmlField {
 public:
  struct DocTag {};
  // A document: the root of its own tree.
  FakeNode(DocTag, const VobFastHeapRef& heap, uint32_t docOptions)
      : ZemDcXmlField(new ZemDcXmlId(ZemDcXmlId::ID_DOC), nullptr, this, heap),
        classId_(ZEMDC_XMLFIELD),
        docOptions_(docOptions) {
    ++liveNodes;
  }
  FakeNode(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc, const VobFastHeapRef& heap,
           ZemDcTypeId classId = ZEMDC_XMLFIELD, uint32_t docOptions = 0)
      : ZemDcXmlField(id, parent, doc, heap), classId_(classId), docOptions_(docOptions) {
    ++liveNodes;
  }
  ~FakeNode() override {
    if (ownsId) delete &getId();
    for (FakeNode* child : children_) destroy(child);
    --liveNodes;
  }

  ZemDcTypeId getClassId() const override { return classId_; }
  const ZemDcComplexType& getComplexType() const override {
    return ZemDcComplexTypeHelper::getNone();
  }
  bool hasActualValue() const override { return false; }
  ZemDcObjectRef clone(const VobFastHeapRef&, uint32_t) const override { return ZemDcObjectRef(); }
  void setNothing() override {}
  void getPathItem(ZemDcPathItem& item) const override {
    item.set(ZemDcPathItem::TYPE_FIELD, getId().getName().getName(), -1, VobUniString(),
             ZemDcRef<ZemDcValue>());
  }

  ZemDcRef<ZemDcXmlField> child(const char* name, ZemDcTypeId classId = ZEMDC_XMLFIELD) {
    for (FakeNode* c : children_)
      if (c->getId().getName().getName().toString() == name) return ZemDcRef<ZemDcXmlField>(c);
    return make(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString(name), false)),
                classId);
  }
  // Destroys a child while it may still be in the recently-used list.
  void drop(const char* name) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
      if ((*it)->getId().getName().getName().toString() == name) {
        destroy(*it);
        children_.erase(it);
        return;
      }
  }
  ZemDcRef<ZemDcField> getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                   uint32_t options) override {
    if (leaf || id->getType() != ZemDcXmlId::ID_ELEM)
      return ZemDcXmlField::getXmlField(rc, id, options);
    for (FakeNode* c : children_)
      if (c->getId().getName().getName() == id->getName().getName()) return ZemDcRef<ZemDcField>(c);
    return make(id.release(), ZEMDC_XMLFIELD);
  }
  void freeChild(ZemDcXmlField* child) override {
    ++freed;
    if (freeChildren)
      drop(static_cast<FakeNode*>(child)->getId().getName().getName().toString().c_str());
  }

  bool leaf = false;
  bool ownsId = false;  // as a processing instruction does
  bool freeChildren = false;
  int freed = 0;

 protected:
  void setValue(VobRc&, const ZemDcObjectRef&, uint32_t) override {}
  uint32_t getDocOptions() const override { return docOptions_; }

 private:
  // The parent owns the identifiers of its children.
  static void destroy(FakeNode* child) {
    const ZemDcXmlId* id = &child->getId();
    delete child;
    delete id;
  }
  ZemDcRef<ZemDcXmlField> make(ZemDcXmlId* id, ZemDcTypeId classId) {
    FakeNode* made = new (getHeap()) FakeNode(id, this, nullptr, getHeap(), classId);
    made->setFastHeap(getHeap());
    children_.push_back(made);
    return ZemDcRef<ZemDcXmlField>(made);
  }

  ZemDcTypeId classId_;
  uint32_t docOptions_;
  std::vector<FakeNode*> children_;
};

inline ZemDcRef<FakeNode> makeDoc(uint32_t options = 0) {
  VobFastHeapRef heap = VobFastHeap::create(0);
  FakeNode* doc = new (heap) FakeNode(FakeNode::DocTag{}, heap, options);
  doc->setFastHeap(heap);
  return ZemDcRef<FakeNode>(doc);
}

inline FakeNode* asNode(const ZemDcRef<ZemDcXmlField>& field) {
  return static_cast<FakeNode*>(field.get());
}

}  // namespace
