// ZemRecordPlan: the layout of a flat record definition decided once, when
// its format is cached: an ordered group, not delimited, without tag,
// suffix or escape, whose items each occur once and name primitives without
// prefix, suffix or code page of their own. Groups of that kind and items
// repeated a fixed number of times, or as often as an earlier field of
// their group counts, are laid out too, one step per field occurrence (as
// many as a count allows), when every field reads to its text: such a plan
// only reads and writes texts, and leaves parsing to the general walk. Parsing walks
// the steps, one per item: text strings, binary numbers, packed or zoned decimals and text
// date-times are read straight from the record with what the step
// prepared; other primitives go through the parser's own visit of their
// definition.
//
// A record the plan does not take whole (a value that does not read, data
// missing or left over, a debug stream or trace to write) makes parse
// answer false; the caller then parses the record the general way, which
// reports exactly what it reports without a plan. The plan is immutable
// after it is made, so threads share it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vobmf/data_def.h"
#include "vobmf/raw_def.h"
#include "zemmdr_export.h"
#include "zemutil/cbl_decimal.h"
#include "zemutil/cbl_digits.h"
#include "zemutil/encoding.h"

class VobRange;
class ZemDataBuffer;
class ZemDateTimeFormat;
class ZemDcRawField;
class ZemDcRawFieldType;
class VobGroupItem;
class ZemParser;
template <typename T>
class ZemDcRef;

class ZEMMDR_EXPORT ZemRecordPlan {
 public:
  // The plan of the definition, or null when its layout is not flat.
  static std::unique_ptr<const ZemRecordPlan> make(const VobDataDef& def);

  // Reads the whole input into the empty tree of the definition the plan
  // was made from; false when the general parse must read it instead (the
  // tree may then hold part of the record and is dropped).
  bool parse(ZemParser& parser, const ZemDcRef<ZemDcRawField>& tree,
             const ZemEncoding* encoding) const;

  // The texts the fields' values take as XML text, one span of `units`
  // per item in order; an occurrence its count leaves out of the record
  // has the span {kAbsent, 0}.
  static constexpr uint32_t kAbsent = UINT32_MAX;
  template <typename Unit>
  struct TextsOf {
    std::basic_string<Unit> units;
    std::vector<std::pair<uint32_t, uint32_t>> spans;  // from, length
  };
  using Texts = TextsOf<char16_t>;
  // The same texts in UTF-8, as a scan of UTF-8 XML finds them.
  using Utf8Texts = TextsOf<char>;
  // Whether readTexts can take records of the definition at all: every
  // item a text, a decimal, a 32-bit integer or a "YYYY-MM-DD" date.
  bool readsTexts() const { return readsTexts_; }
  // Reads the texts straight from a record in the definition's default
  // encoding, without a tree; false (texts cut short) where a value must
  // be made to know its text (an empty or no XML text, a date off the
  // plain form, a number the direct road leaves) or the parse would not
  // take the record whole: the caller then parses it.
  bool readTexts(const ZemDataBuffer& input, const VobFastHeapRef& heap, Texts& texts) const;
  // The way back: writes the record of the texts (one span per item, as
  // readTexts gives them) into `out` in the definition's default
  // encoding, each field by its own step; false, with `out` untouched,
  // where a text is not one the formatter would write the same way from
  // the value it makes (the caller then takes the general road, which
  // reports what is wrong). Takes what readsTexts() allows.
  bool writeTexts(const Texts& texts, const VobFastHeapRef& heap, ZemDataBuffer& out) const;
  // The same from UTF-8 texts: on the byte road each field's bytes go
  // straight to the record's; false too where a text is not UTF-8.
  bool writeTexts(const Utf8Texts& texts, const VobFastHeapRef& heap, ZemDataBuffer& out) const;

  // The same texts kept as bytes of the record's code page (text fields as
  // they stand without their pads, numbers and dates in ASCII), for a
  // writer that makes XML straight from them: one view per item, into the
  // record where the text stands in it, else into `made` (the numbers'
  // texts, each at a place the plan settles). An occurrence its count
  // leaves out of the record has a view without data (absent()).
  struct ByteTexts {
    std::string made;
    std::vector<std::string_view> views;
    // A counted record's counts as read, which decide its occurrences: one
    // per count, -1 where the record leaves the count's field out.
    std::vector<int64_t> counts;
  };
  static bool absent(std::string_view text) { return text.data() == nullptr; }
  // The units of the bytes of the definition's default code page (256),
  // when readByteTexts takes its records: a single-byte code page whose
  // lower half is ASCII, pads that are one byte of it, and fields of
  // fixed widths. Null otherwise.
  const char16_t* byteUnits() const { return byteRoad_ ? byteUnits_.data() : nullptr; }
  // readTexts without the units and without a parser: false where
  // readTexts gives up, or where the native code page is not the one
  // byteUnits() describes. The views into the record live as long as
  // `input`'s bytes.
  bool readByteTexts(const ZemDataBuffer& input, ByteTexts& texts) const;

  // Every step an item of the record itself, read once: parse takes it.
  bool flat() const { return flat_; }
  // The fields of the record in order, one node per occurrence of an item
  // (a group's before its fields): its parent node (kNoStep for the
  // record) and, for a primitive, the step (and text span) it reads.
  static constexpr uint32_t kNoStep = UINT32_MAX;
  static constexpr uint32_t kMaxRepeats = 1u << 20;
  // An occurrence of a counted item also names the count (kNoStep when
  // it always occurs) and its place among the occurrences.
  struct Node {
    const VobGroupItem* item = nullptr;
    uint32_t parent = kNoStep;
    uint32_t step = kNoStep;
    uint32_t count = kNoStep;  // an index of counts
    uint32_t occurrence = 0;
  };
  const std::vector<Node>& nodes() const { return nodes_; }
  // Whether some items occur as often as an earlier field counts: which of
  // their occurrences a record holds is known only when it is read.
  bool counted() const { return !counts_.empty(); }

  enum class Kind : uint8_t { TEXT, BINARY_NUMBER, DECIMAL, DATE_TIME, VISIT };
  // The kinds of the steps in item order.
  std::vector<Kind> kinds() const;
  // The form the texts readTexts gives take, by the value each field
  // makes: a string, an xs:int's canonical text (a 32-bit integer, or a
  // big integer of at most nine digits), a decimal's, a wider big
  // integer's, a "YYYY-MM-DD" date; OTHER where readsTexts() is false.
  enum class TextForm : uint8_t { STRING, INT32, DECIMAL, INTEGER, DATE, OTHER };
  std::vector<TextForm> textForms() const;

 private:
  struct Step {
    Kind kind = Kind::VISIT;
    // The item, its definition and field type, resolved once.
    const VobGroupItem* item = nullptr;
    const VobDataDef* def = nullptr;
    const ZemDcRawFieldType* type = nullptr;
    // TEXT: fixed width, justification and pad.
    uint32_t width = 0;
    int32_t justify = 0;
    std::optional<char16_t> pad;
    // BINARY_NUMBER: the presentation and the item's own byte order.
    int32_t presentation = 0;
    std::optional<VobByteOrder::Type> byteOrder;
    // DECIMAL and DATE_TIME: the width bounds.
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    // DECIMAL: the validated descriptors of an ASCII and an EBCDIC record.
    ZemCblDecimal ascii;
    ZemCblDecimal ebcdic;
    // DATE_TIME (with the justification and pad): the compiled pattern,
    // and whether it is "YYYY-MM-DD", whose values are their own text.
    std::shared_ptr<const ZemDateTimeFormat> format;
    bool plainDate = false;
    // TEXT: the pad's byte in the default code page.
    char padByte = 0;
    // The byte road: a DECIMAL's digits read in ASCII, and where in
    // ByteTexts::made a number's text goes.
    ZemCblDigitReader asciiDigits;
    uint32_t madeAt = 0;
    // The field's node, and the count it gives (kNoStep: none).
    uint32_t node = kNoStep;
    uint32_t gives = kNoStep;
  };
  // A count: the least and most occurrences every item it counts allows.
  struct Count {
    int64_t least = 0;
    int64_t most = 0;
  };

  ZemRecordPlan() = default;
  // Lays out the items of a group under `parent`; false when one is not
  // of a layout the plan takes.
  bool addItems(const VobDataDef& group, uint32_t parent, size_t depth);
  static constexpr size_t kMaxDepth = 32;
  // Beyond the fields of the largest records (a 1-MB record of 40,000).
  static constexpr size_t kMaxNodes = 1u << 20;
  static std::optional<Step> stepOf(const VobDataDef& def);
  static void readsWithin(const VobRange& width, Step& step);
  // The text of a field without its pads.
  static std::u16string_view keptText(const std::u16string& units, const Step& step);
  bool readAll(ZemParser& parser, const ZemDcRef<ZemDcRawField>& tree) const;
  // The parse's context and reader, and what reading one field's text
  // needs, kept for the next field.
  struct Scratch;
  // Appends the text of one step's field; false where readTexts gives up.
  bool readText(const Step& step, Scratch& scratch, std::u16string& units) const;
  // Appends the bytes of one step's field made from its text; false where
  // writeTexts gives up.
  struct WriteScratch;
  template <typename Unit>
  bool writeText(const Step& step, std::basic_string_view<Unit> text, WriteScratch& scratch) const;
  // The text of one step's field at `at` (moved past it), in the record
  // or made at `made`; false where readByteTexts gives up.
  bool readByteText(const Step& step, std::string_view record, uint32_t& at, char* made,
                    std::string_view& text) const;
  // Settles the byte road: the code page's units and the steps' pad bytes.
  void prepareByteRoad();
  // Whether the byte road takes records now: the native code page is the
  // one it was settled in.
  bool byteRoadHolds() const;
  // Settles the byte of each unit of XML text for the way back.
  void settleUnitBytes();
  // The byte of a unit of XML text on the byte road, when exactly one
  // byte has it.
  std::optional<char> byteOf(char16_t unit) const;
  // Appends the bytes of every step made from its text (writeTexts' walk).
  template <typename Unit>
  bool writeSteps(const TextsOf<Unit>& texts, WriteScratch& scratch) const;
  // writeTexts' set-up: the byte road's scratch, else the formatter's.
  template <typename Unit>
  bool writeAll(const TextsOf<Unit>& texts, const VobFastHeapRef& heap, ZemDataBuffer& out) const;
  // Reads every step of a record from its start in the definition's
  // default encoding, `read` taking one (and `skip` one the counts leave
  // out); false where one gives up or the record is not read whole.
  template <typename Read, typename Skip, typename Last>
  bool readEach(const ZemDataBuffer& input, const VobFastHeapRef& heap, Read read, Skip skip,
                Last last) const;
  // Which steps of a counted record it holds, from the counts read.
  class Presence;

  // The definition the steps were resolved from; a tree of another is not
  // read.
  const VobDataDef* root_ = nullptr;
  std::vector<Step> steps_;
  std::vector<Node> nodes_;
  std::vector<Count> counts_;
  bool flat_ = true;
  bool readsTexts_ = false;
  // The byte road: each byte's unit, which bytes are XML text, the native
  // code page's name when the definition names none, the byte order of
  // the record's integers, and the room of the texts made.
  bool byteRoad_ = false;
  std::array<char16_t, 256> byteUnits_{};
  std::array<bool, 256> textBytes_{};
  // The way back: the byte of each unit below 0x80 (-1: none), and of the
  // others in unit order.
  std::array<int16_t, 128> lowBytes_{};
  std::vector<std::pair<char16_t, char>> highBytes_;
  // Every byte from 0x20 to 0x7F is XML text: runs of them are checked
  // sixteen at a time.
  bool printableText_ = false;
  // Every unit from 0x20 to 0x7E is its own byte: runs of them are copied.
  bool printableUnits_ = false;
  std::optional<std::string> nativeName_;
  VobByteOrder::Type byteOrder_ = VobByteOrder::getNative();
  uint32_t madeRoom_ = 0;
};
