// Record messages of fixture definitions from arbitrary bytes. The first
// byte chooses the definition (strings with pads, tags, suffixes and
// listed values; binaries as hex, Base64 or bytes; groups ordered and
// unordered with optional, counted and repeated items; date-times), whether the message is
// UTF-16 and whether a debug stream is kept; the rest is the message. A
// message that parses is written back and must parse again, and what it
// reads as must write the same bytes again. Choices 60 to
// 63 take a flat fixed record (text, binary and decimal numbers, dates, a
// listed text), whose format has a parse plan: read with and without a
// debug stream (the general walk and the plan), it must give the same
// bytes back or the same error. Choices 56 to 59 take a flat record whose
// fields read straight to their texts (a padded text, a 32-bit integer,
// packed and zoned decimals, a "YYYY-MM-DD" date): where that direct read
// takes a record, the parse must take it too and give each field a value
// of that same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "zemdata/interfaces.h"
#include "zemdata/string_value.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/record_plan.h"
#include "zemmdr_fuzz_defs.h"
#include "zemutil/data_buffer.h"

namespace {

VobSyntaxObject literal(const char16_t* text) { return fuzzLiteral(text); }

struct Fixtures : FuzzDefs {
  std::vector<ZemCachedFmtPtr> formats;

  // One character of those listed.
  VobStringDefImpl& oneOf(const char16_t* id, std::initializer_list<const char16_t*> values) {
    auto& def = text(id, VobRange(1));
    VobRestriction listed;
    for (const char16_t* value : values) listed.addValue(value);
    def.setRestriction(listed);
    return def;
  }
  VobNumberDefImpl& count(const char16_t* id, VobRange width) {
    auto& def = make<VobNumberDefImpl>(id);
    def.setTextPresentation(VobNumberDefScope::INTEGER);
    def.setWidth(width);
    return def;
  }
  void addGroups() {
    using G = VobGroupDefScope;
    // a, b? and c between commas, framed by a tag and a suffix.
    auto& between = group(u":fuzz:Between", G::DELIMITED, G::ORDERED);
    between.setDelimited(G::BETWEEN, literal(u","));
    between.setTag(literal(u"<"));
    between.setSuffix(literal(u">"));
    item(between, text(u":fuzz:a", VobRange(1, 8)), u"a");
    item(between, text(u":fuzz:b", VobRange(0, 8)), u"b", VobRange(0, 1));
    item(between, text(u":fuzz:c", VobRange(0, 8)), u"c", VobRange(1, 3));
    add(between);

    // Tagged items in any order, one of them repeated.
    auto& unordered = group(u":fuzz:Unordered", G::DELIMITED, G::UNORDERED);
    unordered.setDelimited(G::AFTER, literal(u";"));
    auto& x = text(u":fuzz:x", VobRange(1, 4));
    x.setPrefixType(VobPrimitiveDefScope::TAG);
    x.setTag(literal(u"X="));
    auto& y = text(u":fuzz:y", VobRange(2));
    y.setPrefixType(VobPrimitiveDefScope::TAG);
    y.setTag(literal(u"Y="));
    item(unordered, x, u"x", VobRange(0, 4));
    item(unordered, y, u"y");
    add(unordered);

    // A count read first, the counted occurrences, a trailer.
    auto& counted = group(u":fuzz:Counted", G::IMPLIED, G::ORDERED);
    item(counted, count(u":fuzz:n", VobRange(1, 3)), u"n");
    auto& pair = group(u":fuzz:Pair", G::DELIMITED, G::ORDERED);
    pair.setDelimited(G::BEFORE, literal(u"/"));
    item(pair, text(u":fuzz:k", VobRange(1, 3)), u"k");
    item(pair, count(u":fuzz:v", VobRange(0, 4)), u"v", VobRange(0, 1));
    item(counted, pair, u"pair", VobRange(0, 99), u"n");
    // The closing mark is no digit: only their widths end the counts
    // before it, and a count written back in its own length ("0" for
    // "000"), or after the delimiter an absent v still gets, would take it.
    item(counted, oneOf(u":fuzz:end", {u"!", u"?"}), u"end");
    add(counted);

    // Date-times of each kind between pipes.
    auto& dates = group(u":fuzz:Dates", G::DELIMITED, G::ORDERED);
    dates.setDelimited(G::BETWEEN, literal(u"|"));
    item(dates, date(u":fuzz:day", u"YYYY-MM-DD", VobRange(10)), u"day");
    item(dates, date(u":fuzz:short", u"YYMMDD", VobRange(6)), u"short", VobRange(0, 1));
    item(dates, date(u":fuzz:time", u"HH mm", VobRange(5, 8)), u"time", VobRange(0, 2));
    add(dates);

    // Absent optional items and groups that once wrote delimiters which
    // read back as items: {before '|' s(1)? {fixed zoned(4)?}?} and
    // {implied s(0..6) s(0..8) {after ';' s(1)?}?}.
    auto& before = group(u":fuzz:Before", G::DELIMITED, G::ORDERED);
    before.setDelimited(G::BEFORE, literal(u"|"));
    item(before, text(u":fuzz:one", VobRange(1)), u"s", VobRange(0, 1));
    auto& fixed = group(u":fuzz:Fixed", G::FIXED_WIDTH, G::ORDERED);
    item(fixed, zoned(u":fuzz:zoned4", 4), u"z", VobRange(0, 1));
    item(before, fixed, u"g", VobRange(0, 1));
    add(before);
    auto& implied = group(u":fuzz:Implied", G::IMPLIED, G::ORDERED);
    item(implied, text(u":fuzz:six", VobRange(0, 6)), u"a");
    item(implied, text(u":fuzz:eight", VobRange(0, 8)), u"b");
    auto& after = group(u":fuzz:After", G::DELIMITED, G::ORDERED);
    after.setDelimited(G::AFTER, literal(u";"));
    item(after, text(u":fuzz:last", VobRange(1)), u"c", VobRange(0, 1));
    item(implied, after, u"g", VobRange(0, 1));
    add(implied);
  }

  // A fixed record of every kind of step of a parse plan.
  void addFlat() {
    using G = VobGroupDefScope;
    auto& record = group(u":fuzz:Flat", G::FIXED_WIDTH, G::ORDERED);
    auto& name = text(u":fuzz:name", VobRange(6));
    name.setPad(literal(u"*"));
    name.setJustify(VobPrimitiveDefScope::RIGHT);
    item(record, name, u"name");
    auto& big = binary(u":fuzz:big", VobNumberDefScope::INT32);
    big.setByteOrder(VobTypeHolder<VobByteOrder>(VobByteOrder(VobByteOrder::BIG_ENDIAN_ORDER)));
    item(record, big, u"big");
    auto& amount = binary(u":fuzz:amount", VobNumberDefScope::PACKED_DECIMAL);
    amount.setNumberOfDigits(5);
    amount.setPointLocation(2);
    item(record, amount, u"amount");
    auto& zone = zoned(u":fuzz:zone", 4);
    zone.setSignPosition(2);
    item(record, zone, u"zone");
    item(record, date(u":fuzz:on", u"YYYYMMDD", VobRange(8)), u"on");
    auto& at = date(u":fuzz:at", u"HHmm", VobRange(6));
    at.setPad(literal(u"*"));
    item(record, at, u"at");
    item(record, oneOf(u":fuzz:flag", {u"Y", u"N"}), u"flag");
    flat = ZemCachedFmtPtr(new ZemCachedFmt(*vobPtrCast<VobDataDef>(record.getPeer())));
  }

  // A fixed record of the fields whose texts are read without a tree.
  void addTexts() {
    using G = VobGroupDefScope;
    auto& record = group(u":fuzz:Texts", G::FIXED_WIDTH, G::ORDERED);
    auto& name = text(u":fuzz:label", VobRange(5));
    name.setPad(literal(u" "));
    item(record, name, u"label");
    item(record, binary(u":fuzz:whole", VobNumberDefScope::INT32), u"whole");
    auto& packed = binary(u":fuzz:packed", VobNumberDefScope::PACKED_DECIMAL);
    packed.setNumberOfDigits(7);
    packed.setPointLocation(2);
    item(record, packed, u"packed");
    auto& tenths = zoned(u":fuzz:zoned", 5);
    tenths.setPointLocation(1);
    item(record, tenths, u"zoned");
    item(record, date(u":fuzz:when", u"YYYY-MM-DD", VobRange(10)), u"when");
    texts = ZemCachedFmtPtr(new ZemCachedFmt(*vobPtrCast<VobDataDef>(record.getPeer())));
    if (!texts->getPlan() || !texts->getPlan()->readsTexts()) abort();
  }

  void add(VobDataDefImpl& impl) {
    formats.emplace_back(new ZemCachedFmt(*vobPtrCast<VobDataDef>(impl.getPeer())));
  }

  Fixtures() {
    auto& padded = make<VobStringDefImpl>(u":fuzz:Padded");
    padded.setWidth(VobRange(6));
    padded.setPad(literal(u"0"));
    padded.setJustify(VobPrimitiveDefScope::CENTER);
    padded.setPrefixType(VobPrimitiveDefScope::TAG);
    padded.setTag(literal(u"T:"));
    padded.setSuffix(literal(u"\\r\\n"));
    add(padded);

    auto& separator = make<VobStringDefImpl>(u":fuzz:Separator");
    VobRestriction separators;
    separators.addValue(u",");
    separators.addValue(u";");
    separator.setRestriction(separators);
    separator.setDefaultValue(VobTypeHolder<std::u16string>(u","));
    auto& listed = make<VobStringDefImpl>(u":fuzz:Listed");
    listed.setWidth(VobRange(1, 10));
    VobRestriction words;
    words.addValue(u"A");
    words.addValue(u"AB");
    words.addValue(u"ABC");
    listed.setRestriction(words);
    listed.setSuffix(VobSyntaxObject(VobSyntaxObjectImpl(VobPrimitiveDefRef(&separator))));
    add(listed);

    auto& hex = make<VobBinaryDefImpl>(u":fuzz:Hex");
    hex.setFormat(VobPrimitiveDefScope::TEXT);
    hex.setTextPresentation(VobBinaryDefScope::HEX);
    hex.setMaxLineLength(4);
    hex.setWidth(VobRange(0, 64));
    add(hex);

    auto& base64 = make<VobBinaryDefImpl>(u":fuzz:Base64");
    base64.setFormat(VobPrimitiveDefScope::TEXT);
    base64.setTextPresentation(VobBinaryDefScope::BASE64);
    base64.setMaxLineLength(8);
    base64.setWidth(VobRange(0, 64));
    base64.setSuffix(VobSyntaxObject(VobSyntaxObjectImpl(u"00", VobSyntaxObjectScope::BINARY)));
    add(base64);

    auto& bytes = make<VobBinaryDefImpl>(u":fuzz:Bytes");
    bytes.setFormat(VobPrimitiveDefScope::BINARY);
    bytes.setWidth(VobRange(1, 8));
    VobRestriction prefixes;
    prefixes.addValue(u"4142");
    prefixes.addValue(u"414243");
    bytes.setRestriction(prefixes);
    add(bytes);

    auto& ebcdic = make<VobStringDefImpl>(u":fuzz:Ebcdic");
    ebcdic.setWidth(VobRange(0, 16));
    ebcdic.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(u"IBM-037")));
    ebcdic.setSuffix(literal(u"."));
    add(ebcdic);
    addGroups();
    addFlat();
    addTexts();
  }

  ZemCachedFmtPtr flat;
  ZemCachedFmtPtr texts;
};

ZemDcRef<ZemDcRawField> parseOnce(const ZemCachedFmtPtr& format, const std::string& message,
                                  const ZemEncoding& encoding, std::ostream* debug) {
  ZemDataBuffer input(const_cast<char*>(message.data()), static_cast<uint32_t>(message.size()));
  ZemEncoding used;
  return ZemFormatHandling::parse(format, input, encoding, debug, 0, VobFastHeapRef(), &used);
}

// The bytes written back, or the return code and first line of the error.
std::string outcomeOf(const ZemCachedFmtPtr& format, const std::string& message,
                      const ZemEncoding& encoding, std::ostream* debug) {
  try {
    ZemDataBuffer written;
    ZemFormatHandling::format(parseOnce(format, message, encoding, debug), written, encoding, 0);
    return std::string(written.getBuffer() ? written.getBuffer() : "", written.getDataLen());
  } catch (const VobError& error) {
    const std::string text = error.getErrorMessage();
    return "error " + std::to_string(error.getReturnCode()) + ": " +
           text.substr(0, text.find('\n'));
  }
}

std::string utf8(std::u16string_view units) {
  std::string out;
  for (const char16_t unit : units) out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

// Texts read straight from the record match the values the parse makes.
void checkTexts(const ZemCachedFmtPtr& format, const std::string& message) {
  ZemDataBuffer input(const_cast<char*>(message.data()), static_cast<uint32_t>(message.size()));
  ZemRecordPlan::Texts texts;
  if (!format->getPlan()->readTexts(input, VobFastHeapRef(), texts)) return;
  ZemDcRef<ZemDcRawField> tree;
  try {
    tree = parseOnce(format, message, ZemEncoding(), nullptr);
  } catch (const VobError& error) {
    if (getenv("ZEM_FUZZ_TRACE")) fprintf(stderr, "read, but %s\n", error.getErrorMessage());
    abort();
  }
  VobRc rc;
  const ZemDcObjectRef record = tree->getObjectOfType(rc, ZEMDC_RAWGROUP, 0, VobFastHeapRef());
  auto* group = record ? static_cast<ZemDcGroup*>(record->cast(ZEMDC_GROUP)) : nullptr;
  if (rc.isError() || group == nullptr) abort();
  for (uint32_t i = 0; i < texts.spans.size(); ++i) {
    const auto [from, length] = texts.spans[i];
    const std::u16string_view read(texts.units.data() + from, length);
    const ZemDcObjectRef value(group->getFieldAt(rc, i, 0));
    const ZemDcObjectRef text = value && value.hasValue()
                                    ? value->getObjectOfType(rc, ZEMDC_STRING, 0, VobFastHeapRef())
                                    : ZemDcObjectRef();
    auto* string = text ? static_cast<ZemDcString*>(text->cast(ZEMDC_STRING)) : nullptr;
    const std::u16string parsed = string ? string->getString().toUString() : u"";
    if (rc.isError() || read != parsed) {
      if (getenv("ZEM_FUZZ_TRACE"))
        fprintf(stderr, "field %u: read [%s], parsed [%s]\n", i, utf8(read).c_str(),
                utf8(parsed).c_str());
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixtures fixtures;
  if (size < 1) return 0;
  const ZemEncoding encoding = (data[0] & 0x40) ? ZemEncoding("UTF-16LE") : ZemEncoding();
  const int choice = data[0] & 0x3F;
  if (choice >= 56 && choice < 60) {
    checkTexts(fixtures.texts, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
  }
  if (choice >= 60) {
    const std::string message(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::ostringstream log;
    const std::string planned = outcomeOf(fixtures.flat, message, encoding, nullptr);
    const std::string general = outcomeOf(fixtures.flat, message, encoding, &log);
    if (planned == general) return 0;
    if (getenv("ZEM_FUZZ_TRACE"))
      fprintf(stderr, "plan [%s]\ngeneral [%s]\n", planned.c_str(), general.c_str());
    abort();
  }
  const ZemCachedFmtPtr& format = fixtures.formats[(data[0] & 0x3F) % fixtures.formats.size()];
  std::ostringstream log;
  std::ostream* debug = (data[0] & 0x80) ? &log : nullptr;
  const std::string message(reinterpret_cast<const char*>(data) + 1, size - 1);
  ZemDcRef<ZemDcRawField> tree;
  try {
    tree = parseOnce(format, message, encoding, debug);
  } catch (const VobError&) {
    return 0;
  }
  // What was read is written back (a value may not fit its width once
  // written in its canonical form), and what was written reads again.
  ZemDataBuffer written;
  try {
    ZemFormatHandling::format(tree, written, encoding, 0);
  } catch (const VobError&) {
    return 0;
  }
  const std::string again(written.getBuffer() ? written.getBuffer() : "", written.getDataLen());
  ZemDcRef<ZemDcRawField> reread;
  try {
    reread = parseOnce(format, again, encoding, nullptr);
  } catch (const VobError& error) {
    if (getenv("ZEM_FUZZ_TRACE"))
      fprintf(stderr, "[%s] %s\n", again.c_str(), error.getErrorMessage());
    abort();
  }
  // Writing is idempotent: what was read back writes the same bytes.
  ZemDataBuffer rewritten;
  try {
    ZemFormatHandling::format(reread, rewritten, encoding, 0);
  } catch (const VobError& error) {
    if (getenv("ZEM_FUZZ_TRACE"))
      fprintf(stderr, "[%s] rewrite: %s\n", again.c_str(), error.getErrorMessage());
    abort();
  }
  const std::string twice(rewritten.getBuffer() ? rewritten.getBuffer() : "",
                          rewritten.getDataLen());
  if (twice != again) {
    if (getenv("ZEM_FUZZ_TRACE")) fprintf(stderr, "[%s] then [%s]\n", again.c_str(), twice.c_str());
    abort();
  }
  return 0;
}
