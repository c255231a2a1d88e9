// A small field tree for the path walk: groups with named children, leaves,
// a child whose lookup fails hard, and children made only when the first
// (existing-children) attempt is over.
#pragma once
#include <string>
#include <vector>

#include "core/rc_set.h"
#include "zemdata/complex_type.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemutil/return_codes.h"

class TreeField : public ZemDcField, public ZemDcGroup {
 public:
  // Groups pass for element fields, leaves for record primitives: the type
  // table then answers as the walk expects.
  TreeField(const char* name, bool group, ZemDcTypeId classId = ZEMDC_NONE)
      : name_(name),
        group_(group),
        classId_(classId != ZEMDC_NONE ? classId
                 : group               ? ZEMDC_XMLELEMSCALAR
                                       : ZEMDC_RAWPRIMITIVE) {}

  ZemDcTypeId getClassId() const override { return classId_; }
  const ZemDcComplexType& getComplexType() const override {
    return ZemDcComplexTypeHelper::getNone();
  }
  bool hasActualValue() const override { return false; }
  ZemDcObjectRef clone(const VobFastHeapRef&, uint32_t) const override { return ZemDcObjectRef(); }
  void* cast(ZemDcTypeId id) override {
    if (!group_ && (id == ZEMDC_GROUP || id == ZEMDC_QUERIABLE)) return nullptr;
    if (id == ZEMDC_GROUP || id == ZEMDC_QUERIABLE) return ZemDcGroup::cast(id);
    return ZemDcField::cast(id);
  }
  void setNothing() override {}

  ZemDcRef<ZemDcField> getParent() const override { return ZemDcRef<ZemDcField>(parent_); }
  void getPathItem(ZemDcPathItem& item) const override {
    item.set(ZemDcPathItem::TYPE_FIELD, VobUniString(name_.c_str()), -1, VobUniString(),
             ZemDcRef<ZemDcValue>());
  }
  int32_t getArrayIndex() const override { return 0; }
  void write(VobRc&, ZemDataBuffer&, const ZemEncoding&, uint32_t) override {}

  uint32_t getNumOfFields(uint32_t) const override {
    return static_cast<uint32_t>(children_.size());
  }
  ZemDcRef<ZemDcField> getFieldAt(VobRc&, uint32_t index, uint32_t) override {
    return children_.at(index);
  }
  using ZemDcQueriable::getField;
  // The child of that name; "boom" fails hard; "new" is given only after
  // the existing-children attempt.
  ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPathItem& step, uint32_t options) override {
    ++lookups;
    lastOptions = options;
    const std::string name = step.getField().toString();
    if (name == "boom") {
      zemDcSetRc(rc, ZEMRC_INVALID_FIELD_NAME, "Boom.");
      return ZemDcRef<ZemDcField>();
    }
    for (const auto& child : children_)
      if (child->name_ == name) return child;
    if (name == "new" && !(options & ZemDcOptions::EXISTING_CHILDREN_FIRST))
      return add("new", false);
    rc.setRc(static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD));
    return ZemDcRef<ZemDcField>();
  }

  ZemDcRef<TreeField> add(const char* name, bool group, ZemDcTypeId classId = ZEMDC_NONE) {
    ZemDcRef<TreeField> child = zemDcCreate<TreeField>(getFastHeap(), name, group, classId);
    child->parent_ = this;
    children_.push_back(child);
    return child;
  }

  int lookups = 0;
  uint32_t lastOptions = 0;

 protected:
  void setValue(VobRc&, const ZemDcObjectRef&, uint32_t) override {}

 private:
  std::string name_;
  bool group_;
  ZemDcTypeId classId_;
  TreeField* parent_ = nullptr;  // the parent owns its children
  std::vector<ZemDcRef<TreeField>> children_;
};

inline ZemDcRef<TreeField> treeRoot(const char* name = "", ZemDcTypeId classId = ZEMDC_NONE) {
  return zemDcCreate<TreeField>(VobFastHeap::create(0), name, true, classId);
}

inline ZemDcPath parsed(const char* text) {
  VobRc rc;
  ZemDcPath path;
  path.parse(rc, VobUniString(text));
  EXPECT_EQ(rc.getRc(), 0) << text;
  return path;
}
