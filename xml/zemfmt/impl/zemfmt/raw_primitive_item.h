// ZemRawPrimitive: the raw item of a leaf field (string, binary, number,
// date-time). The base reads and writes the tag and length prefixes and the
// suffix, chooses the text or binary form of the value by the definition's
// format, checks the value against the restriction list or the value a
// syntax object requires, and checks the definition. The subclasses read,
// write and measure the value itself.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "vobmf/primitive_def.h"
#include "zemdata/value.h"
#include "zemfmt/raw_item.h"
#include "zemfmt/raw_primitive.h"
#include "zemfmt/reader.h"
#include "zemmdr_export.h"

class ZemRawSOLocker;

class ZEMMDR_EXPORT ZemRawPrimitive : public ZemRawItem {
 public:
  using ValueRef = ZemDcRef<ZemDcValue>;

  // From a definition (validator, syntax objects): no container yet.
  explicit ZemRawPrimitive(const VobPrimitiveDef& def);
  // From a container (parser, formatter): its definition.
  explicit ZemRawPrimitive(const ZemDcRef<ZemDcRawPrimitive>& container);
  ~ZemRawPrimitive() override;

  void parse(ZemActor& actor) override;
  // False (nothing written) when the container has neither a value nor a
  // default.
  bool format(ZemActor& actor) override;
  void validate(ZemActor& actor) override;
  // Characters (text form) or bytes (binary form) the value takes; the
  // container's value or default when the value is null.
  int32_t getOutLength(ZemActor& actor, const ZemDcObjectRef& value) override;

  const VobPrimitiveDef& getDef() const { return def_; }
  // The definition's properties, resolved once for the item's life: every
  // property read through the definition resolves its implementation again.
  const VobPrimitiveDefImpl& defImpl() const { return impl_; }
  // The definition's format, set or by default, is BINARY.
  static bool isBinaryFormat(const VobPrimitiveDef& def);
  static bool isBinaryFormat(const VobPrimitiveDefImpl& def);
  int32_t getKnownLength() const { return knownLength_; }
  const ZemDcRef<ZemDcRawPrimitive>& getContainer() const { return container_; }
  void setContainer(const ZemDcRef<ZemDcRawPrimitive>& container) { container_ = container; }

  // The allowed values of the restriction list, made once and measured
  // when the value is found by trying them or when validating.
  void createRestrictions(ZemActor& actor);
  // True when there is nothing to check against or the value equals one of
  // the candidates (the required value alone when one is set).
  bool checkRestrictions(ZemActor& actor, const ValueRef& value);
  // The value a syntax object requires of this primitive; the first stays.
  void setExternalRestriction(ZemActor& actor, const ValueRef& value);
  bool hasExternalRestriction() const { return hasExternalRestriction_; }
  // The values a read tries, in list order: the required value alone when
  // one is set, else the allowed values made so far.
  std::vector<ValueRef> candidates() const;
  // The definition's default text as a value; "Invalid default value. ..."
  // when it does not read or does not fit the width.
  ValueRef createDefaultValue(ZemActor& actor);
  // A value stored with the definition (a default, a listed or required
  // value) as the field holds it: a text's bytes (\\hFF\\hFF) as the
  // characters the run's code page reads from them, else the stored text
  // with its escapes.
  ValueRef storedValue(VobRc& rc, ZemActor& actor, const std::u16string& stored) const;

 protected:
  virtual bool formatBinValue(ZemActor& actor);
  virtual bool formatTextValue(ZemActor& actor);
  virtual uint32_t getBinValueLength(ZemActor& actor, const ValueRef& value);
  virtual uint32_t getTextValueLength(ZemActor& actor, const ValueRef& value);
  virtual void parseTextValue(ZemActor& actor);
  virtual void parseBinValue(ZemActor& actor);

  // The known length as both bounds when a prefix gave one, else the
  // width's bounds (an unbounded width has no maximum).
  void lengthBounds(uint32_t& minimum, uint32_t& maximum) const;
  // Reads the value's text between those bounds, pads stripped by the
  // justification, and keeps the characters read as the item's length.
  uint32_t readValueText(ZemActor& actor, VobUniString& text);
  // The definition's pad character in the run's code page, when it has a
  // pad.
  std::optional<char16_t> padChar(ZemActor& actor) const;
  // Runs a read of what comes next and puts the reader back where it was,
  // also when the read fails.
  template <typename Read>
  static auto lookAhead(ZemReader& reader, Read read) {
    struct Restore {
      ZemReader& reader;
      uint32_t position;
      ~Restore() { reader.setPosition(position); }
    } restore{reader, reader.getPosition()};
    return read();
  }
  // The value a format writes: the container's value or its default.
  ValueRef valueToWrite(ZemActor& actor) const;
  // The value is found by trying the allowed values (open width, no pad).
  bool readsByRestrictions() const;
  uint32_t minRestrictionLength() const { return minRestrictionLength_; }
  uint32_t maxRestrictionLength() const { return maxRestrictionLength_; }
  void setMatchedByRestrictions() { matchedByRestrictions_ = true; }
  // Stores a value read from the record (its type must be the container's).
  void storeValue(const ValueRef& value);
  // The failure protocol of a parse: entry, light error or full error.
  [[noreturn]] void mismatch(ZemActor& actor, uint32_t code, const char* codeText,
                             const std::string& message, uint32_t length) const;
  // 20006 when a value of the length is out of the width.
  void checkWidth(ZemActor& actor, int32_t length) const;
  // The full error of a format run or a definition problem.
  [[noreturn]] void raise(ZemActor& actor, uint32_t code, const char* codeText,
                          const std::string& message, const VobError* secondary = nullptr) const;

 private:
  void parsePrefix(ZemActor& actor);
  void formatPrefix(ZemActor& actor);
  void parseLength(ZemActor& actor, ZemRawSOLocker& tag, ZemRawSOLocker& length);
  void setRestrictionItem(VobRc& rc, ZemActor& actor, ValueRef& slot, const ValueRef& value);
  void validateDefinition(ZemActor& actor);

  const VobPrimitiveDef& def_;
  const VobPrimitiveDefImpl& impl_;
  int32_t knownLength_ = -1;
  ZemDcRef<ZemDcRawPrimitive> container_;
  std::vector<ValueRef> restrictionValues_;
  ValueRef externalValue_;
  uint32_t maxRestrictionLength_ = 0;
  uint32_t minRestrictionLength_ = 0xFFFFFFFFu;
  bool hasExternalRestriction_ = false;
  bool byRestrictions_;
  bool matchedByRestrictions_ = false;
};

// A new raw primitive of the definition's kind on the heap (global when
// empty). A kind the engine does not read yet raises the actor's
// unsupported-definition error.
ZEMMDR_EXPORT ZemRawPrimitive* zemNewRawPrimitive(ZemActor& actor, const VobPrimitiveDef& def,
                                                  const VobFastHeapRef& heap);
