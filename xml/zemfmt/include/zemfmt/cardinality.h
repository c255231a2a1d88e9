// Counted items: a group item may name another item of its group whose
// number is the count of its occurrences. A parse reads the count from the
// field read before; a format sets it from the occurrences to be written,
// before anything is written. ZemItemHandler is the state of one item
// while an unordered group is read.
#pragma once
#include <cstdint>
#include <list>
#include <string>

#include "vobmf/group_def.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemmdr_export.h"

class ZemActor;

class ZEMMDR_EXPORT ZemItemRefValueResolver {
 public:
  // The container's field of the referred item; an unknown name fails the
  // internal check.
  static ZemDcRef<ZemDcRawField> resolveValue(ZemDcRawGroup& container, const VobGroupItemRef& ref);
  // The referred item; an unknown name raises 21008.
  static const VobGroupItem& resolveItem(const VobGroupItemRef& ref, const VobGroupDef& def);
};

// The count held by the item's cardinality item (0 without a value). A
// count outside the item's cardinality, negative or beyond 32 bits throws
// the light error in light-error mode and raises 20005 otherwise.
ZEMMDR_EXPORT int32_t getCardinalityRef(ZemActor& actor, ZemDcRawGroup& container,
                                        const VobGroupItem& item);
// The occurrences of an array item to write: up to the last element with a
// value, never fewer than the item's minimum.
ZEMMDR_EXPORT int32_t getArrayOutLength(const ZemDcRawArray& array);
// Sets the cardinality item of the field's item to the occurrences that
// will be written; left unset when there are none and the cardinality item
// may be absent. A count its number type cannot hold raises 20202.
ZEMMDR_EXPORT void setCardinalityRefVal(ZemActor& actor, ZemDcRawGroup& container,
                                        const ZemDcRef<ZemDcRawField>& field);

class ZEMMDR_EXPORT ZemItemHandler {
 public:
  explicit ZemItemHandler(const ZemDcRef<ZemDcRawField>& field);

  // Reads the bound of a counted item; false, and the bound left as it
  // was, when the count cannot be had yet.
  bool setBound(ZemActor& actor, ZemDcRawGroup& container);
  // The field the next occurrence goes into: the element at the count for
  // an array item, else the item's field.
  ZemDcRef<ZemDcRawField> getCurrentField() const;
  // No further occurrence is wanted.
  bool isFull() const;
  // Gives back an occurrence that was not accepted: an array is cut back
  // to the count, a single field cleared.
  void undo() const;

  std::string getItemName() const;
  std::string getCurrentFieldName() const;
  const VobGroupItem& item() const { return *item_; }
  const ZemDcRef<ZemDcRawField>& field() const { return field_; }
  int32_t lower() const { return lower_; }
  int32_t upper() const { return upper_; }
  int32_t count() const { return count_; }
  void accept() { ++count_; }
  bool isCounted() const { return counted_; }
  int32_t bound() const { return bound_; }

 private:
  const VobGroupItem* item_;
  ZemDcRef<ZemDcRawField> field_;
  int32_t lower_;
  int32_t upper_;
  int32_t count_ = 0;
  bool counted_;
  int32_t bound_;
};

// One handler per field of the container, in index order.
ZEMMDR_EXPORT std::list<ZemItemHandler> createItemHandlers(ZemDcRawGroup& container);

// The array container of a field, or null for a single field.
ZEMMDR_EXPORT ZemDcRef<ZemDcRawArray> zemAsArray(const ZemDcRef<ZemDcRawField>& field);
// The primitive container of a field, or null for another kind.
ZEMMDR_EXPORT ZemDcRef<ZemDcRawPrimitive> zemAsPrimitive(const ZemDcRef<ZemDcRawField>& field);
// The item's cardinality, [1..1] when it has none.
ZEMMDR_EXPORT VobRange zemCardinalityOf(const VobGroupItem& item);
// A field's name as multibyte text.
ZEMMDR_EXPORT std::string zemFieldName(const ZemDcRawField& field);
