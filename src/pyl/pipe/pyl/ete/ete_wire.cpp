/*
 * Converts trailer headers and event records between structs and hexadecimal text at fixed
 * offsets. The writers do not check the room at the destination, so a caller sizes an event record
 * with eventRecordLength before writing it. The readers clear the result first, then test lengths
 * and digits before relying on them, and answer with a fault code. Event writer and reader share
 * one order of texts: element, component, rest of the node, format name, tag, then the three
 * business names.
 */
#include "ete/ete_wire.h"

#include <algorithm>
#include <cstring>

#include "core/hex_fields.h"
#include "core/zero_fill.h"

namespace pyl::ete {
namespace {

// Field offsets of the trailer header.
enum : uint32_t {
  // The signature and kOriginIdAt fields have eight digits, the others four. Version 1 ends at
  // byte 52, just where kOriginIdAt begins.
  kSignatureAt = 0,
  kVersionAt = 8,
  kHeaderLengthAt = 12,
  kFixedLengthAt = 16,
  kTotalLengthAt = 20,
  kCatcherLengthAt = 24,
  kTagLengthAt = 28,
  kFlagsAt = 32,
  kHopAt = 36,
  kEventCountAt = 40,
  kComponentCountAt = 44,
  kComponentsLengthAt = 48,
  kOriginIdAt = 52,
  kOriginSubIdAt = 60,
  kOriginElementLengthAt = 64,
  kMsgTextLengthAt = 68,
  kComponentOffsetAt = 72,
};

// Field offsets of an event record.
enum : uint32_t {
  // Bytes 40 to 55 hold the raw node head, hence the jump from kMillisAt to kComponentLengthAt.
  kRecordLengthAt = 0,
  kRecordHeaderAt = 4,
  kTypeAt = 8,
  kMsgLengthAt = 12,
  kFormatAt = 20,
  kSecondsAt = kEventTimeAt,
  kMillisAt = 36,
  kComponentLengthAt = 56,
  kElementLengthAt = 60,
  kNodeLengthAt = 64,
  kFormatNameLengthAt = 68,
  kEnvironmentAt = 72,
  kEventTagLengthAt = 80,
  kTagOffsetAt = 84,
  kBusinessServiceAt = 88,
  kBusinessFlowAt = 92,
  kOperationAt = 96,
};

uint32_t size(std::string_view text) { return static_cast<uint32_t>(text.size()); }

}  // namespace

// An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
// Returning the end lets calls be chained without tracking offsets.
char* put(char* at, std::string_view text) {
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

void writeTrailerHeader(char* trailer, const TrailerHeader& h, uint32_t code) {
  // Runs of four-digit fields, written two at a time.
  static_assert(kComponentsLengthAt - kVersionAt == 40 &&
                kComponentOffsetAt - kOriginSubIdAt == 12);
  writeHexIn(code, trailer + kSignatureAt, 8, kTrailerSignature);
  const uint32_t first[] = {h.version,       h.headerLength,   h.fixedLength,     h.totalLength,
                            h.catcherLength, h.tagLength,      h.flags,           h.hopNumber,
                            h.eventCount,    h.componentCount, h.componentsLength};
  writeHexFours(code, trailer + kVersionAt, first, 11);
  // Below version 2 the bytes from 52 on are left untouched, so the caller needs room for only
  // kHeaderV1 bytes.
  if (h.version < 2) return;
  writeHexIn(code, trailer + kOriginIdAt, 8, h.originId);
  const uint32_t second[] = {h.originSubId, h.originElementLength, h.msgTextLength,
                             h.componentOffset};
  writeHexFours(code, trailer + kOriginSubIdAt, second, 4);
}

// After a Version1Field fault the header is all zero; after Version2Field the version 1 fields are
// already filled in.
HeaderFault readTrailerHeader(const char* trailer, uint32_t length, TrailerHeader& h) {
  h = TrailerHeader{};
  // Both versions' fields are runs of four-digit fields, an eight-digit one
  // being two of them.
  uint32_t f[13];
  // Thirteen fields of four digits cover exactly the 52 bytes of version 1. f[0] and f[1] are the
  // halves of the signature, tested here only for being digits.
  if (length < kHeaderV1 || !readHexFours(kHexLocal, trailer + kSignatureAt, 13, f))
    return HeaderFault::Version1Field;
  h.version = f[2];
  h.headerLength = f[3];
  h.fixedLength = f[4];
  h.totalLength = f[5];
  h.catcherLength = f[6];
  h.tagLength = f[7];
  h.flags = f[8];
  h.hopNumber = f[9];
  h.eventCount = f[10];
  h.componentCount = f[11];
  h.componentsLength = f[12];
  if (h.version < 2) return HeaderFault::None;
  uint32_t g[6];
  if (length < kHeaderV2 || !readHexFours(kHexLocal, trailer + kOriginIdAt, 6, g))
    return HeaderFault::Version2Field;
  // The first field is the high half: 0001 and then 0002 give 0x00010002.
  h.originId = g[0] << 16 | g[1];
  h.originSubId = g[2];
  h.originElementLength = g[3];
  h.msgTextLength = g[4];
  h.componentOffset = g[5];
  return HeaderFault::None;
}

// Takes kComponentPrefix bytes plus the name, with no terminator: a name of 8 characters fills 12
// bytes and starts with 0008.
void writeComponent(char* at, std::string_view name) {
  writeHex(at, kComponentPrefix, size(name));
  put(at + kComponentPrefix, name);
}

// The header already holds 16 node characters, so they are subtracted once and a shorter node
// counts as 16. With element 6, component 8, tag 1 and nothing else, a node of 5 gives 84 + 6 + 8
// + 16 + 1 = 115 bytes, and a node of 20 gives 119.
uint32_t eventRecordLength(const EventTexts& t) {
  return kEventHeader - kNodeHead + size(t.element) + size(t.component) +
         std::max(t.nodeLength, kNodeHead) + size(t.formatName) + size(t.tag) +
         size(t.businessService) + size(t.businessFlow) + size(t.operation);
}

void writeEventRecord(char* record, const EventNumbers& n, const EventTexts& t) {
  const uint32_t nodeLength = std::max(t.nodeLength, kNodeHead);
  // Runs of four-digit fields are written two at a time.
  static_assert(kTypeAt - kRecordLengthAt == 8 && kEnvironmentAt - kComponentLengthAt == 16 &&
                kOperationAt - kEventTagLengthAt == 16);
  const uint32_t lengths[] = {eventRecordLength(t), kEventHeader, static_cast<uint32_t>(n.type)};
  writeHexFours(kHexLocal, record + kRecordLengthAt, lengths, 3);
  writeHex(record + kMsgLengthAt, 8, n.msgLength);
  writeHex(record + kFormatAt, 8, static_cast<uint32_t>(n.formatNumber));
  writeEventTime(record, n);
  // Copies 16 bytes whatever the name's length, so nodeBuffer must be readable that far; bytes
  // behind a short name travel along.
  std::memcpy(record + kNodeHeadAt, t.nodeBuffer, kNodeHead);
  const uint32_t texts[] = {size(t.component), size(t.element), nodeLength, size(t.formatName)};
  writeHexFours(kHexLocal, record + kComponentLengthAt, texts, 4);
  writeHex(record + kEnvironmentAt, 8, kEnvironmentType);
  // The second value is the tag's offset from the end of the header, the sum of the texts written
  // before it. Element 6, component 8, node 20 and format name 1 give 35 - 16 = 19, so the tag
  // starts at byte 119. It must change together with the order in writeEventTexts.
  const uint32_t tagged[] = {
      size(t.tag),
      size(t.element) + size(t.component) + nodeLength + size(t.formatName) - kNodeHead,
      size(t.businessService), size(t.businessFlow), size(t.operation)};
  writeHexFours(kHexLocal, record + kEventTagLengthAt, tagged, 5);
  writeEventTexts(record, t);
}

void writeEventTime(char* record, const EventNumbers& n) {
  writeHex(record + kSecondsAt, 8, static_cast<uint32_t>(n.seconds));
  writeHex(record + kMillisAt, 4, n.millis);
}

void writeEventTexts(char* record, const EventTexts& t) {
  // Raising the length to kNodeHead keeps the subtraction below from wrapping; a node of up to 16
  // characters then adds nothing behind the header.
  const uint32_t nodeLength = std::max(t.nodeLength, kNodeHead);
  char* at = record + kEventHeader;
  at = put(at, t.element);
  at = put(at, t.component);
  at = put(at, std::string_view(t.nodeBuffer + kNodeHead, nodeLength - kNodeHead));
  at = put(at, t.formatName);
  at = put(at, t.tag);
  at = put(at, t.businessService);
  at = put(at, t.businessFlow);
  put(at, t.operation);
}

// The views in the result point into the record, so they are valid only as long as its bytes. On a
// fault, the fields set before the failing check keep their values.
EventFault readEventRecord(const char* record, uint32_t remaining, EventView& v) {
  zeroRecord(v);
  if (remaining < kEventHeaderOldest) return EventFault::Record;
  // The oldest header's fields lie inside the remaining bytes: read as runs
  // of four-digit fields, an eight-digit one being two of them.
  uint32_t head[10];  // lengths, type, message length, format, seconds, millis
  uint32_t texts[4];  // component, element, node and format-name lengths
  // A bad digit in the type, message length, format or time is only noted here and reported last,
  // so faults in the layout take precedence over it.
  const bool numbersValid = readHexFours(kHexLocal, record + kRecordLengthAt, 10, head);
  // A field with a non-digit reads above 0xFFFF.
  if (!readHexFours(kHexLocal, record + kComponentLengthAt, 4, texts) || head[0] > 0xFFFF ||
      head[1] > 0xFFFF)
    return EventFault::Record;
  v.length = head[0];
  v.headerLength = head[1];
  const uint32_t componentLength = texts[0];
  const uint32_t elementLength = texts[1];
  const uint32_t nodeLength = texts[2];
  const uint32_t formatNameLength = texts[3];
  if (v.headerLength < kEventHeaderOldest) return EventFault::Record;
  // From here the whole header is known to lie inside the remaining bytes, which the reads of its
  // later fields depend on.
  if (v.headerLength > remaining) return EventFault::Lengths;

  uint32_t tagLength = 0, tagOffset = 0, service = 0, flow = 0, operation = 0;
  // Three header forms are told apart by length: 72 has no environment or tag, 84 adds both, and
  // 100 or more adds the tag offset and business names. Lengths of 73 to 83 and 85 to 99 are
  // faults.
  if (v.headerLength > kEventHeaderOldest) {
    uint32_t tagged[3];  // environment (two fields), tag length
    if (v.headerLength < kEventHeaderTagged ||
        !readHexFours(kHexLocal, record + kEnvironmentAt, 3, tagged))
      return EventFault::TagOrEnvironment;
    v.environmentType = tagged[0] << 16 | tagged[1];
    tagLength = tagged[2];
  }
  const bool placedTag = v.headerLength > kEventHeaderTagged;
  if (placedTag) {
    uint32_t business[4];  // tag offset, service, flow, operation
    if (v.headerLength < kEventHeader ||
        !readHexFours(kHexLocal, record + kTagOffsetAt, 4, business))
      return EventFault::BusinessNames;
    tagOffset = business[0];
    service = business[1];
    flow = business[2];
    operation = business[3];
  }

  // Every text must lie inside the record, and the record inside the detail.
  const uint64_t fixedTexts =
      uint64_t{elementLength} + componentLength + nodeLength + formatNameLength - kNodeHead;
  const uint64_t allTexts = fixedTexts + tagLength + service + flow + operation;
  // The node test must come first: with a node below 16, fixedTexts may have wrapped to a huge
  // number, and the comparison after it would mean nothing.
  if (nodeLength < kNodeHead || v.length > remaining ||
      v.length < uint64_t{v.headerLength} + allTexts)
    return EventFault::Lengths;
  // Without an offset field the tag is taken from the record's end: length 120 and tag length 3
  // put it at 117. The check above ensures that this subtraction cannot go below zero.
  const uint64_t tagStart =
      placedTag ? uint64_t{v.headerLength} + tagOffset : uint64_t{v.length} - tagLength;
  // The tag may stand apart from the texts before it but not overlap them, and it must end, with
  // the business names, inside the record.
  if (tagStart < v.headerLength + fixedTexts ||
      tagStart + tagLength + service + flow + operation > v.length)
    return EventFault::Lengths;

  if (!numbersValid) return EventFault::Header;
  v.numbers.type = static_cast<int32_t>(head[2]);
  v.numbers.msgLength = head[3] << 16 | head[4];
  v.numbers.formatNumber = static_cast<int32_t>(head[5] << 16 | head[6]);
  v.numbers.seconds = static_cast<int32_t>(head[7] << 16 | head[8]);
  v.numbers.millis = head[9];

  // Texts start at the length the header states, not at kEventHeader, so shorter and longer
  // headers both work.
  const char* at = record + v.headerLength;
  auto take = [&at](uint32_t length) {
    std::string_view text(at, length);
    at += length;
    return text;
  };
  v.nodeHead = record + kNodeHeadAt;
  v.texts.element = take(elementLength);
  v.texts.component = take(componentLength);
  v.nodeRest = take(nodeLength - kNodeHead);
  v.texts.nodeLength = nodeLength;
  v.texts.formatName = take(formatNameLength);
  // Jumps to the tag's own place, as a gap may lie between the format name and the tag.
  at = record + tagStart;
  v.texts.tag = take(tagLength);
  v.texts.businessService = take(service);
  v.texts.businessFlow = take(flow);
  v.texts.operation = take(operation);
  return EventFault::None;
}

}  // namespace pyl::ete
