/*
 * Keeps the reading state of a parse and describes, for errors and logs, where in the input it
 * stands. The parser creates a context of its own that owns the reader, and the accessors cast the
 * base class's context back to that type. The describing methods only peek at the context and
 * leave out the position when there is none. A failed read goes from describeRead() to
 * dumpPosition(), which shows the bytes concerned with some of their surroundings and underlines
 * them.
 */
#include "zemfmt/parser.h"

#include <cstdio>
#include <ostream>

ZemRawParseContext::ZemRawParseContext(ZemActor& actor, const ZemDataBuffer& input)
    : reader_(actor, input) {}

ZemRawParseContext::~ZemRawParseContext() = default;

ZemParser::ZemParser(ZemDataBuffer& input, std::ostream* debug, const VobFastHeapRef& containerHeap,
                     const VobFastHeapRef& heap)
    : ZemIOActor(PARSER, input, debug, containerHeap, heap) {}

// Lets go of the current field before the base class and its members are destroyed.
ZemParser::~ZemParser() { currentField() = ZemDcRef<ZemDcField>(); }

// The casts in getReader() and parseContext() are unchecked and rely on this method creating
// exactly this type.
ZemRawContext* ZemParser::createRawContext() {
  return new (getHeap()) ZemRawParseContext(*this, getData());
}

ZemReader& ZemParser::getReader() {
  return static_cast<ZemRawParseContext&>(getRawContext()).getReader();
}

// May return null, so callers test the result before they use the reader.
const ZemRawParseContext* ZemParser::parseContext() const {
  return static_cast<const ZemRawParseContext*>(peekRawContext());
}

std::string ZemParser::describe() const {
  std::string text = ZemActor::describe();
  if (const ZemRawParseContext* context = parseContext())
    text += "\nCurrent raw format position: '" +
            std::to_string(context->getReader().getPosition()) + "'";
  return text;
}

// The length is the number of bytes just read, which lie before the current position: at position
// 5 a length of 5 gives the range 0 to 5.
std::string ZemParser::describeRead(int32_t length) const {
  std::string text = ZemActor::describeRead(length);
  const ZemRawParseContext* context = parseContext();
  if (!context) return text;
  const uint32_t position = context->getReader().getPosition();
  // A negative length, or one larger than the position, counts as 0. The subtraction below then
  // cannot wrap, and the dump marks the position alone.
  const uint32_t back =
      length >= 0 && static_cast<uint32_t>(length) <= position ? static_cast<uint32_t>(length) : 0;
  // Dumps written inside a failure entry are indented under it.
  auto* self = const_cast<ZemParser*>(this);
  self->addLogIndent(9);
  text += "\n" + dumpPosition(position - back, position);
  self->addLogIndent(-9);
  return text;
}

// Returns an empty string without a debug stream or a context. Otherwise it gives two lines, the
// excerpt and the marker under it.
std::string ZemParser::dumpPosition(uint32_t start, uint32_t end) const {
  const ZemRawParseContext* context = parseContext();
  if (!getDebug() || !context) return std::string();
  const ZemReader& reader = context->getReader();
  const char* data = reader.getData();
  const uint32_t length = reader.getDataLen();
  // Offsets beyond the input are pulled back to its end.
  if (end > length) end = length;
  // With 5 bytes of input, a range of 8 to 9 becomes 5 to 5, so the lengths computed below stay
  // within the data.
  if (start > end) start = end;

  std::string text(static_cast<size_t>(getLogIndent() > 0 ? getLogIndent() : 0), ' ');
  char header[96];
  std::snprintf(header, sizeof header, "Position: %lu (0x%X), length: %lu, data: \"",
                static_cast<unsigned long>(start), start, static_cast<unsigned long>(end - start));
  text += header;
  // At most 5 bytes are shown in front. The dots stand for more: a start of 5 shows all five
  // without them, a start of 6 has them.
  if (start > 5) {
    text += "...";
    text += zemFormatExcerpt(data + start - 5, 5, 20);
  } else {
    text += zemFormatExcerpt(data, start, 20);
  }
  // Taken after the indent, the header and the leading bytes, so the marker line can be shifted by
  // the same number of characters.
  const size_t markerOffset = text.size();
  const std::string middle = zemFormatExcerpt(data + start, end - start, 20);
  text += middle;
  if (length - end > 5) {
    text += zemFormatExcerpt(data + end, 5, 20);
    text += "...";
  } else {
    text += zemFormatExcerpt(data + end, length - end, 20);
  }
  text += "\"\n";
  text += std::string(markerOffset, ' ');
  // The marker follows the size of the formatted text, not the count of bytes. An empty range
  // still gets one tilde, so the position can be seen.
  text += std::string(middle.empty() ? 1 : middle.size(), '~');
  return text;
}

// The dump is built only when there is a stream to write it to.
void ZemParser::logPosition(uint32_t start, uint32_t end) const {
  if (std::ostream* debug = getDebug()) *debug << '\n' << dumpPosition(start, end);
}
