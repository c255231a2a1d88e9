// ZemDcTypedMap: which record item of a group definition stands for which
// element or attribute declaration of a complex schema type, worked out
// once per (type, group definition) pair and kept with the type. Element
// items come first, then attribute items, each in record order; each
// direction's item assignments are made the first time it is asked for.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "vobmf/group_def.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_name.h"
#include "zemfmt/cached_fmt.h"

class ZemSchTypeDef;
class ZemSchDeclUse;
class ZemDcXmlElem;
class ZemDcRawGroup;

class ZemDcTypedMap {
 public:
  enum Direction : uint32_t { XML_TO_RAW = 1, RAW_TO_XML = 2 };
  // Option bit: the caller holds the schema's lock.
  static constexpr uint32_t LOCKED = 0x20000;

  struct Item {
    std::unique_ptr<ZemDcXmlId> id;
    const ZemSchDeclUse* use = nullptr;
    uint32_t index = 0;
    ZemRef<ZemDcAssignment> toXml;
    ZemRef<ZemDcAssignment> toRaw;
  };

  // The mapping with the direction built; null for a simple type (20201).
  static ZemDcTypedMap* get(VobRc& rc, const ZemSchTypeDef* type, const ZemCachedFmtPtr& format,
                            const VobGroupDef& group, Direction direction, uint32_t options);

  void xmlToRaw(VobRc& rc, const ZemDcRef<ZemDcRawGroup>& target,
                const ZemDcRef<ZemDcXmlElem>& source, uint32_t options) const;
  void rawToXml(VobRc& rc, const ZemDcRef<ZemDcXmlElem>& target,
                const ZemDcRef<ZemDcRawGroup>& source, uint32_t options) const;

  const std::vector<Item>& items() const { return items_; }
  uint32_t status() const { return status_; }

 private:
  void build(VobRc& rc, ZemSchTypeDef& type, const ZemCachedFmtPtr& format,
             const VobGroupDef& group, Direction direction, uint32_t options);
  static ZemRef<ZemDcAssignment> itemAssignment(VobRc& rc, const ZemCachedFmtPtr& format,
                                                const ZemSchDeclUse& use, const VobGroupItem& item,
                                                Direction direction, uint32_t options);

  std::vector<Item> items_;
  uint32_t status_ = 0;
};

// The temporary-field options are used unless ZEM_TEMPORAL_FIELD is "off".
bool zemTemporalFieldOn();
