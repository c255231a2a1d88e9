// The road of a record message: a tree read from a buffer, a tree written
// into one, with UTF-16 messages converted around the engine, which works
// in the definition's code page.
#include <cstring>
#include <string>
#include <utility>

#include "vobmf/raw_def.h"
#include "zemfmt/def_text.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/formatter.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/record_plan.h"
#ifdef ZEM_DUAL_ROAD
#include "handling/road_proof.h"
#endif
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemfmt";

// The converter of a tree's code page (or the native one).
std::unique_ptr<ZemNls> formatNls(const VobDataDef& root) {
  const std::u16string codepage = zemDefCodepage(root);
  return codepage.empty() ? std::make_unique<ZemNls>() : std::make_unique<ZemNls>(codepage);
}

// Text of a UTF-16 message that the definition's code page cannot hold
// (or bytes it has no character for) is refused, never substituted.
void checkConversion(const ZemErrorCode& result, bool parsing) {
  if (result.isError()) ZemFormatHandling::raiseRoadError(result.getString().c_str(), parsing);
}

}  // namespace

ZemDcRef<ZemDcRawField> ZemFormatHandling::parse(const ZemCachedFmtPtr& format,
                                                 const ZemDataBuffer& input,
                                                 const ZemEncoding& encoding, std::ostream* debug,
                                                 unsigned int, const VobFastHeapRef& heap,
                                                 ZemEncoding* used) {
  const VobDataDef& def = format->getDef();
  if (!def.isRawDef()) return ZemDcRef<ZemDcRawField>();

  ZemDataBuffer converted;
  const ZemDataBuffer* toParse = &input;
  const ZemEncoding* handedOn = &encoding;
  // An odd last byte of UTF-16 input is no whole unit: it is extra data,
  // never dropped without a word.
  bool oddByte = false;
  if (isUnicode(encoding, true)) {
    const std::unique_ptr<ZemNls> nls = formatNls(def);
    oddByte = input.getDataLen() % 2 != 0;
    // The units are copied out since the caller's bytes need not be
    // aligned for them.
    std::u16string units(input.getDataLen() / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), input.getBuffer(), units.size() * 2);
    checkConversion(
        nls->fromUnicode(converted, units.data(), static_cast<int32_t>(units.size()), true), true);
    toParse = &converted;
    handedOn = nullptr;
  }
  const auto newTree = [&] {
    ZemDcRef<ZemDcRawField> tree(ZemDcRawField::create(def, heap, false, false));
    if (!tree) zemThrowCheck("!( rc.isError() || tree.isNull() )", __LINE__, kFile);
    return tree;
  };
  ZemDcRef<ZemDcRawField> tree = newTree();
  // The plan takes a record whole or not at all; what it leaves, the
  // general walk reads (and reports) from the start on a new tree.
  if (const ZemRecordPlan* plan = format->getPlan()) {
    ZemParser parser(const_cast<ZemDataBuffer&>(*toParse), debug, tree->getFastHeap(),
                     tree->getFastHeap());
    if (!oddByte && plan->parse(parser, tree, handedOn) &&
        parser.getReader().getPosition() == toParse->getDataLen()) {
#ifdef ZEM_DUAL_ROAD
      zemProveRecordPlan(*plan, def, *toParse, handedOn);
#endif
      if (used) *used = usedEncoding(encoding, def);
      return tree;
    }
    tree = newTree();
  }
  ZemParser parser(const_cast<ZemDataBuffer&>(*toParse), debug, tree->getFastHeap(),
                   tree->getFastHeap());
  parser.parse(tree, handedOn);
  if (oddByte || parser.getReader().getPosition() < toParse->getDataLen())
    zemThrowRawError(ZEMRC_PARSE_ERROR, "(20000+5)", 0, nullptr, "Extra data in message.", parser,
                     zemDefText(def));
  if (used) *used = usedEncoding(encoding, def);
  return tree;
}

void ZemFormatHandling::format(const ZemDcRef<ZemDcRawField>& tree, ZemDataBuffer& output,
                               const ZemEncoding& encoding, unsigned int) {
  if (!tree) zemThrowCheck("0", __LINE__, kFile);
  const VobFastHeapRef& heap = tree->getFastHeap();
  bool swapped = false;
  if (!isUnicode(encoding, false, &swapped)) {
    ZemFormatter formatter(output, heap, heap);
    formatter.format(tree, &encoding);
    output.setDataLen(formatter.recordLength());
    output.setEncoding(usedEncoding(encoding, tree->getDataDef()));
    return;
  }
  ZemDataBuffer local;
  {
    ZemFormatter formatter(local, heap, heap);
    formatter.format(tree, nullptr);
    local.setDataLen(formatter.recordLength());
  }
  const std::unique_ptr<ZemNls> nls = formatNls(tree->getDataDef());
  checkConversion(
      nls->toUnicode(output, local.getBuffer(), static_cast<int32_t>(local.getDataLen()), true),
      false);
  if (swapped) {
    // The mark and every unit in the other order, as the caller asked.
    char* data = output.getBuffer();
    for (uint32_t i = 0; i + 1 < output.getDataLen(); i += 2) std::swap(data[i], data[i + 1]);
  }
  output.setEncoding(usedEncoding(encoding, tree->getDataDef()));
}
