// The static type table: one row per type id, built once per process.
#pragma once
#include <cstdint>

#include "zem_export.h"
#include "zemdata/type_id.h"

class ZEM_EXPORT ZemDcType {
 public:
  enum Flags : uint32_t { SUPPORTS_TO_STRING = 1, INTERFACE = 4 };

  ZemDcType() = default;

  // The row of an id (0 to 63, not checked); builds the table on first use.
  static const ZemDcType& getType(ZemDcTypeId id);
  static const ZemDcType* getAllTypes();
  // True when the ids are equal or `to` is a base type of `from`.
  static bool canCast(ZemDcTypeId from, ZemDcTypeId to);

  ZemDcTypeId getId() const { return id_; }
  const char* getName() const { return name_; }
  uint32_t getFlags() const { return flags_; }
  const ZemDcTypeIdSet& getBaseTypes() const { return baseTypes_; }
  const ZemDcTypeIdSet& getDerivedTypes() const { return derivedTypes_; }
  bool supportsToString() const { return (flags_ & SUPPORTS_TO_STRING) != 0; }
  bool isInterface() const { return (flags_ & INTERFACE) != 0; }
  // Of the helper-function APIs' kind when options bit MH_API is set.
  const ZemDcTypeIdSet& getCanConvertToTypes(uint32_t options) const {
    return convertTo_[options & 1];
  }
  const ZemDcTypeIdSet& getCanConvertFromTypes(uint32_t options) const {
    return convertFrom_[options & 1];
  }
  bool canCast(ZemDcTypeId id) const { return id == id_ || baseTypes_.isMember(id); }
  bool canCast(const ZemDcType& other) const { return canCast(other.id_); }

  // Building (the table's builder only).
  void set(ZemDcTypeId id, const char* className, uint64_t baseMask, bool isInterface,
           bool hasToString, uint64_t convertTo, uint64_t convertToMhApi);
  void set(ZemDcTypeId id, const char* className, uint64_t baseMask, uint64_t convertTo,
           uint64_t convertToMhApi, uint32_t flags);
  void setBaseTypes(const ZemDcTypeIdSet& set) { baseTypes_ = set; }
  void setDerivedTypes(const ZemDcTypeIdSet& set) { derivedTypes_ = set; }
  void setCanConvertFromTypes(const ZemDcTypeIdSet& plain, const ZemDcTypeIdSet& mhApi) {
    convertFrom_[0] = plain;
    convertFrom_[1] = mhApi;
  }

 private:
  void setCommon(ZemDcTypeId id, const char* className, uint64_t baseMask, uint64_t convertTo,
                 uint64_t convertToMhApi, uint32_t flags);

  ZemDcTypeId id_ = ZEMDC_NONE;
  const char* name_ = "";
  ZemDcTypeIdSet baseTypes_;
  ZemDcTypeIdSet derivedTypes_;
  uint32_t flags_ = 0;
  ZemDcTypeIdSet convertTo_[2];
  ZemDcTypeIdSet convertFrom_[2];
};
