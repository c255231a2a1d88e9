// The assignments between record containers, and between record groups and
// XML elements: the factory hands them to the field layer's assignment
// chooser for every record target (getRawAssignment) and every XML target
// with a record source (getXmlFromRawAssignment). Arguments: return code,
// target, source, options; each assign adds 0x40000 for what it runs and
// completes a failure with the target and source paths.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "vobmf/group_def.h"
#include "vobutil/uni_string.h"
#include "zemdata/definition.h"
#include "zemdata/field_path.h"
#include "zemmdr_export.h"

class ZemDcRawGroup;
class ZemDcXmlElem;

// The base of the assignments into records; its get chooses one.
class ZEMMDR_EXPORT ZemDcRawAssignment : public ZemDcAssignment {
 public:
  // By the target's kind: a primitive takes any convertible value, a group
  // a group or an XML element, an array the field layer's array copy.
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);
  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
              uint32_t options) const final;

 protected:
  virtual void doAssign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                        uint32_t options) const = 0;
};

// A group from a group of another definition: items paired by name.
class ZEMMDR_EXPORT ZemDcRawGroupAssignment : public ZemDcRawAssignment {
 public:
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);

 private:
  struct ItemPair {
    uint32_t target;
    uint32_t source;
    ZemRef<ZemDcAssignment> assignment;
  };
  ZemDcRawGroupAssignment(VobRc& rc, const VobGroupDef& target, const VobGroupDef& source,
                          uint32_t options);
  void doAssign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                uint32_t options) const override;

  std::vector<ItemPair> pairs_;
};

// A group from a group of the same definition: a whole-group copy.
class ZEMMDR_EXPORT ZemDcRawSameGroupAssignment : public ZemDcRawAssignment {
 public:
  static ZemRef<ZemDcAssignment> get();

 private:
  void doAssign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                uint32_t options) const override;
};

// A group from an XML element without schema types: record item names,
// escaped into XML names, matched with child elements first, then with
// attributes.
class ZEMMDR_EXPORT ZemDcRawGroupFromXmlAssignment : public ZemDcRawAssignment {
 public:
  // Returned even when two items escape to one name (20209 in rc).
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);
  ZemDcRawGroupFromXmlAssignment(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                 const ZemRef<ZemDcDefinition>& source, uint32_t options);
  void doAssign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                uint32_t options) const override;

 private:
  std::map<VobUniString, uint32_t> names_;
};

// A group from an XML element of a schema type: the typed mapping.
class ZEMMDR_EXPORT ZemDcRawGroupFromTypedXmlAssignment : public ZemDcRawAssignment {
 public:
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);

 private:
  void doAssign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                uint32_t options) const override;
};

// An XML element from a record group; get chooses by the target's schema.
class ZEMMDR_EXPORT ZemDcXmlFromRawAssignment : public ZemDcAssignment {
 public:
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);
  // Clears the element (its state comes back on every path) and fills it
  // from a group that has a value.
  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
              uint32_t options) const final;
  virtual void assign(VobRc& rc, const ZemDcRef<ZemDcXmlElem>& target,
                      const ZemDcRef<ZemDcRawGroup>& source, uint32_t options) const = 0;
};

// Without schema types: each valued record field becomes a child element of
// its escaped name, in record order.
class ZEMMDR_EXPORT ZemDcXmlNoSchemaFromRawAssignment : public ZemDcXmlFromRawAssignment {
 public:
  static ZemRef<ZemDcAssignment> get();
  using ZemDcXmlFromRawAssignment::assign;
  void assign(VobRc& rc, const ZemDcRef<ZemDcXmlElem>& target,
              const ZemDcRef<ZemDcRawGroup>& source, uint32_t options) const override;
};

// With schema types: the typed mapping, elements first, then attributes.
class ZEMMDR_EXPORT ZemDcXmlTypedFromRawAssignment : public ZemDcXmlFromRawAssignment {
 public:
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);
  using ZemDcXmlFromRawAssignment::assign;
  void assign(VobRc& rc, const ZemDcRef<ZemDcXmlElem>& target,
              const ZemDcRef<ZemDcRawGroup>& source, uint32_t options) const override;
};
