// ZemDtdModel::merge: the other model's records added to this one, so that
// the merged DTD allows what either allowed.
#include <algorithm>

#include "dtd/dtd_model_impl.h"
#include "zemfmt/dtd_model.h"

namespace {

using Type = ZemDtdModelType;
using Cnode = ZemContentNode::ZemCnode;

ZemElement* findByName(ZemElementList& elements, const ZemXmlString& name) {
  for (ZemElement& element : elements)
    if (element.name == name) return &element;
  return nullptr;
}

// An id the map lacks becomes 0, which stands for no element.
uint32_t mapped(const ZemDtdIdMap& ids, uint32_t id) {
  const auto found = ids.find(id);
  return found == ids.end() ? 0 : found->second;
}

// A record of the other model in this model's numbering.
ZemElement renamedCopy(const ZemElement& source, const ZemDtdIdMap& ids) {
  // Each id has to go through the map, because the same number can belong to a different element
  // in this model.
  ZemElement copy;
  copy.id = mapped(ids, source.id);
  copy.name = source.name;
  for (uint32_t id : source.childIds) copy.childIds.insert(mapped(ids, id));
  copy.attributes = source.attributes;
  for (const auto& [name, id] : source.children) copy.children[name] = mapped(ids, id);
  copy.modelType = source.modelType;
  copy.content = zemDtdCopyContent(source.content.get(), ids);
  copy.redeclared = source.redeclared;
  return copy;
}

// Merges one element that both models hold. The source's ids are translated to this model's
// numbering up front, and the source record itself is not changed.
class RecordMerge {
 public:
  RecordMerge(ZemElement& target, const ZemElement& source, const ZemDtdModelImpl& model)
      : target_(target), source_(source), ids_(model.idMap), maxId_(model.maxId) {
    for (uint32_t id : source.childIds) sourceChildren_.insert(mapped(ids_, id));
  }

  // The order matters: mergeContent chooses its case by the target's model type as it was before
  // the merge, so mergeModelType must come last, and mergeIntoChildren expects childIds to be
  // merged already.
  void run() {
    mergeChildren();
    zemDtdMergeAttributes(target_.attributes, source_.attributes);
    mergeContent();
    mergeModelType();
  }

 private:
  void mergeChildren() {
    target_.childIds.insert(sourceChildren_.begin(), sourceChildren_.end());
    // emplace leaves a name the target already has as it is.
    for (const auto& [name, id] : source_.children)
      target_.children.emplace(name, mapped(ids_, id));
  }

  Cnode sourceContent() const { return zemDtdCopyContent(source_.content.get(), ids_); }

  void mergeContent() {
    const int32_t from = source_.modelType;
    if (from == Type::NOT_DECLARED) return;
    switch (target_.modelType) {
      case Type::EMPTY:
        if (from == Type::EMPTY) return;
        target_.content = sourceContent();
        // The target allowed no content, so the source's must become optional: EMPTY with (a,b)
        // gives (a,b)?.
        if (from == Type::CHILDREN) zemDtdMakeOptional(target_.content);
        return;
      case Type::ANY:
        return;
      case Type::MIXED:
        if (from == Type::ANY) target_.content = sourceContent();
        if (from == Type::MIXED || from == Type::CHILDREN)
          for (uint32_t id : sourceChildren_)
            if (id > maxId_) zemDtdAddAlternative(target_.content, id);
        return;
      case Type::CHILDREN:
        mergeIntoChildren(from);
        return;
      // An element not declared here takes over the source's content unchanged.
      default:
        target_.content = sourceContent();
        return;
    }
  }

  void mergeIntoChildren(int32_t from) {
    switch (from) {
      case Type::EMPTY:
        zemDtdMakeOptional(target_.content);
        return;
      case Type::ANY:
        target_.content = sourceContent();
        return;
      case Type::MIXED: {
        // After mergeChildren this set holds both sides, so the source's names are filtered out
        // below. With 1 and 2 in the target and 2 and 5 in the source it holds 1, 2 and 5, and
        // only 1 is added.
        const std::set<uint32_t> own = target_.childIds;
        target_.content = sourceContent();
        for (uint32_t id : own)
          if (!sourceChildren_.count(id)) zemDtdAddAlternative(target_.content, id);
        return;
      }
      default: {
        // Different contents become alternatives: (a,b) with (a,c) gives ((a,b)|(a,c)).
        Cnode added = sourceContent();
        // A choice between equal contents would only make the model ambiguous.
        if (zemDtdSameContent(target_.content.get(), added.get())) return;
        target_.content =
            zemDtdNewNode(ZemCnodeType::CHOICE, std::move(target_.content), std::move(added));
        return;
      }
    }
  }

  // The type only moves towards the more permissive: EMPTY yields to any declared type, CHILDREN
  // to MIXED or ANY, MIXED to ANY, and ANY stays. NOT_DECLARED takes whatever the source has.
  void mergeModelType() {
    const int32_t from = source_.modelType;
    switch (target_.modelType) {
      case Type::EMPTY:
        if (from != Type::NOT_DECLARED) target_.modelType = from;
        return;
      case Type::ANY:
        return;
      case Type::MIXED:
        if (from == Type::ANY) target_.modelType = Type::ANY;
        return;
      case Type::CHILDREN:
        if (from == Type::ANY || from == Type::MIXED) target_.modelType = from;
        return;
      default:
        target_.modelType = from;
        return;
    }
  }

  ZemElement& target_;
  const ZemElement& source_;
  const ZemDtdIdMap& ids_;
  const uint32_t maxId_;
  std::set<uint32_t> sourceChildren_;
};

}  // namespace

ZemDtdModel& ZemDtdModel::merge(const ZemDtdModel& other) {
  ZemDtdModelImpl& model = *m_impl;
  const ZemElementList& others = other.m_impl->elements;
  if (&other == this || others.empty()) return *this;
  // Ids left from an earlier merge belong to another model and would be taken for this one's.
  model.idMap.clear();
  // Relies on ids growing along the list, so that the last element has the highest.
  model.maxId = model.elements.empty() ? 0 : model.elements.back().id;
  uint32_t next = model.maxId + 1;
  // The map must be complete before a record is copied, because records refer to elements that
  // come later. If this model ends at id 3 and knows b as 2, the source's b, d and e map to 2, 4
  // and 5.
  for (const ZemElement& source : others) {
    const ZemElement* known = findByName(model.elements, source.name);
    model.idMap[source.id] = known ? known->id : next++;
  }
  // New names first, so that merged records can refer to them.
  for (const ZemElement& source : others)
    if (model.idMap[source.id] > model.maxId)
      model.elements.push_back(renamedCopy(source, model.idMap));
  // An id up to maxId was given only to a name found in this model, so the lookup by name
  // succeeds.
  for (const ZemElement& source : others)
    if (model.idMap[source.id] <= model.maxId)
      RecordMerge(*findByName(model.elements, source.name), source, model).run();
  return *this;
}
