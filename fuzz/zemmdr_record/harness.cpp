// Record messages of fixture definitions from arbitrary bytes. The first
// byte chooses the definition (strings with pads, tags, suffixes and
// listed values; binaries as hex, Base64 or bytes), whether the message is
// UTF-16 and whether a debug stream is kept; the rest is the message. A
// message that parses is written back and must parse again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "vobmf/def_domains.h"
#include "vobmf/primitive_def.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/raw_error.h"
#include "zemutil/data_buffer.h"

namespace {

VobSyntaxObject literal(const char16_t* text) { return VobSyntaxObject(VobSyntaxObjectImpl(text)); }

struct Fixtures {
  std::vector<VobCountRef<VobObjectImpl>> kept;
  std::vector<ZemCachedFmtPtr> formats;

  template <typename Impl>
  Impl& make(const char16_t* id) {
    kept.emplace_back(new Impl);
    auto& impl = static_cast<Impl&>(*kept.back());
    impl.setId(VobDataDefDomain::getInstance().parseId(id));
    return impl;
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
  }
};

ZemDcRef<ZemDcRawField> parseOnce(const ZemCachedFmtPtr& format, const std::string& message,
                                  const ZemEncoding& encoding, std::ostream* debug) {
  ZemDataBuffer input(const_cast<char*>(message.data()), static_cast<uint32_t>(message.size()));
  ZemEncoding used;
  return ZemFormatHandling::parse(format, input, encoding, debug, 0, VobFastHeapRef(), &used);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixtures fixtures;
  if (size < 1) return 0;
  const ZemCachedFmtPtr& format = fixtures.formats[(data[0] & 0x3F) % fixtures.formats.size()];
  const ZemEncoding encoding = (data[0] & 0x40) ? ZemEncoding("UTF-16LE") : ZemEncoding();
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
  try {
    parseOnce(format, again, encoding, nullptr);
  } catch (const VobError& error) {
    if (getenv("ZEM_FUZZ_TRACE")) fprintf(stderr, "%s\n", error.getErrorMessage());
    abort();
  }
  return 0;
}
