// ZemRawGroup: the raw item of a group definition. The parser reads a
// group's tag, items and suffix into its group container, the formatter
// writes them back, the validator checks the definition. Optional items,
// array ends and missing delimiters are found by trying an item in
// light-error mode from a saved read position.
#pragma once
#include <cstdint>
#include <string>

#include "vobmf/group_def.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_item.h"
#include "zemmdr_export.h"

class ZemIOActor;
class ZemItemHandler;
class ZemRawSOLocker;

class ZEMMDR_EXPORT ZemRawGroup : public ZemRawItem {
 public:
  // The validator's: no container.
  explicit ZemRawGroup(const VobGroupDef& def);
  // The parser's and the formatter's: the container's definition.
  explicit ZemRawGroup(const ZemDcRef<ZemDcRawGroup>& container);
  ~ZemRawGroup() override;

  void parse(ZemActor& actor) override;
  bool format(ZemActor& actor) override;
  void validate(ZemActor& actor) override;

  const VobGroupDef& getDef() const { return def_; }

 private:
  void parseOrdered(ZemActor& actor);
  void parseUnordered(ZemActor& actor);
  void parseArrayItem(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field, int32_t passes,
                      bool lastItem, ZemRawSOLocker& delimiter, bool& isEndGroup,
                      uint32_t& endPosition);
  bool parseItem(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field, ZemRawSOLocker& delimiter,
                 bool last, bool& isEndGroup, uint32_t& endPosition);
  bool parseItem(ZemActor& actor, ZemItemHandler& handler, ZemRawSOLocker& delimiter,
                 int32_t position, bool& isEndGroup, uint32_t& endPosition);
  bool isRestOptional(ZemActor& actor, uint32_t& index);
  int32_t countOf(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field, const VobGroupItem& item);
  void finalCheck(ZemActor& actor, ZemItemHandler& handler);

  void formatArray(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field, ZemRawSOLocker& delimiter,
                   bool& delimiterDue);
  void formatSingle(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                    ZemRawSOLocker& delimiter, bool& delimiterDue);
  void formatItem(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field);
  // Writes the delimiter; `placeOnly` when it only marks the place of an
  // absent item, which the end of the record leaves out.
  static void writeDelimiter(ZemActor& actor, ZemRawSOLocker& delimiter, bool placeOnly);
  bool afterItems() const { return def_.delimiterPosition().value() == VobGroupDefScope::AFTER; }

  void validateItem(ZemActor& actor, uint32_t index);

  // The failure of a parse at the field: failure entry, then the light
  // error in light-error mode, else 20005.
  [[noreturn]] void parseFailure(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                                 const std::string& message,
                                 const VobError* secondary = nullptr) const;
  // The failure of a format at the field: 20006.
  [[noreturn]] void formatFailure(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                                  const std::string& message,
                                  const VobError* secondary = nullptr) const;
  // A definition problem: 21002.
  [[noreturn]] void invalid(ZemActor& actor, const std::string& message,
                            const VobError* secondary = nullptr) const;

  const VobGroupDef& def_;
  ZemDcRef<ZemDcRawGroup> container_;
  // The item of the last place written in an AFTER group is absent: the
  // delimiter that ends it only marks its place.
  bool lastPlaceAbsent_ = false;
};

// The actor's current field as a group container; another kind of field is
// a fault of the program (internal check).
ZEMMDR_EXPORT ZemDcRef<ZemDcRawGroup> zemCurrentGroup(ZemIOActor& actor);
