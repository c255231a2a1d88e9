#include "ete/ete_wire.h"

#include <algorithm>
#include <cstring>

#include "core/hex_fields.h"

namespace pyl::ete {
namespace {

// Field offsets of the trailer header.
enum : uint32_t {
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
  kRecordLengthAt = 0,
  kRecordHeaderAt = 4,
  kTypeAt = 8,
  kMsgLengthAt = 12,
  kFormatAt = 20,
  kSecondsAt = 28,
  kMillisAt = 36,
  kNodeHeadAt = 40,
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

// Reads fixed-width fields of one record, remembering whether all were valid.
class FieldReader {
 public:
  FieldReader(const char* text, uint32_t length) : text_(text), length_(length) {}
  uint32_t operator()(uint32_t offset, int width) {
    uint32_t value = 0;
    if (!readHexAt(text_, length_, offset, width, value)) valid_ = false;
    return value;
  }
  bool valid() const { return valid_; }

 private:
  const char* text_;
  uint32_t length_;
  bool valid_ = true;
};

}  // namespace

char* put(char* at, std::string_view text) {
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

void writeTrailerHeader(char* trailer, const TrailerHeader& h) {
  writeHex(trailer + kSignatureAt, 8, kTrailerSignature);
  writeHex(trailer + kVersionAt, 4, h.version);
  writeHex(trailer + kHeaderLengthAt, 4, h.headerLength);
  writeHex(trailer + kFixedLengthAt, 4, h.fixedLength);
  writeHex(trailer + kTotalLengthAt, 4, h.totalLength);
  writeHex(trailer + kCatcherLengthAt, 4, h.catcherLength);
  writeHex(trailer + kTagLengthAt, 4, h.tagLength);
  writeHex(trailer + kFlagsAt, 4, h.flags);
  writeHex(trailer + kHopAt, 4, h.hopNumber);
  writeHex(trailer + kEventCountAt, 4, h.eventCount);
  writeHex(trailer + kComponentCountAt, 4, h.componentCount);
  writeHex(trailer + kComponentsLengthAt, 4, h.componentsLength);
  if (h.version < 2) return;
  writeHex(trailer + kOriginIdAt, 8, h.originId);
  writeHex(trailer + kOriginSubIdAt, 4, h.originSubId);
  writeHex(trailer + kOriginElementLengthAt, 4, h.originElementLength);
  writeHex(trailer + kMsgTextLengthAt, 4, h.msgTextLength);
  writeHex(trailer + kComponentOffsetAt, 4, h.componentOffset);
}

HeaderFault readTrailerHeader(const char* trailer, uint32_t length, TrailerHeader& h) {
  h = TrailerHeader{};
  FieldReader read(trailer, length);
  read(kSignatureAt, 8);
  h.version = read(kVersionAt, 4);
  h.headerLength = read(kHeaderLengthAt, 4);
  h.fixedLength = read(kFixedLengthAt, 4);
  h.totalLength = read(kTotalLengthAt, 4);
  h.catcherLength = read(kCatcherLengthAt, 4);
  h.tagLength = read(kTagLengthAt, 4);
  h.flags = read(kFlagsAt, 4);
  h.hopNumber = read(kHopAt, 4);
  h.eventCount = read(kEventCountAt, 4);
  h.componentCount = read(kComponentCountAt, 4);
  h.componentsLength = read(kComponentsLengthAt, 4);
  if (!read.valid()) return HeaderFault::Version1Field;
  if (h.version < 2) return HeaderFault::None;
  FieldReader read2(trailer, length);
  h.originElementLength = read2(kOriginElementLengthAt, 4);
  h.msgTextLength = read2(kMsgTextLengthAt, 4);
  h.originId = read2(kOriginIdAt, 8);
  h.originSubId = read2(kOriginSubIdAt, 4);
  h.componentOffset = read2(kComponentOffsetAt, 4);
  return read2.valid() ? HeaderFault::None : HeaderFault::Version2Field;
}

void writeComponent(char* at, std::string_view name) {
  writeHex(at, kComponentPrefix, size(name));
  put(at + kComponentPrefix, name);
}

uint32_t eventRecordLength(const EventTexts& t) {
  return kEventHeader - kNodeHead + size(t.element) + size(t.component) +
         std::max(t.nodeLength, kNodeHead) + size(t.formatName) + size(t.tag) +
         size(t.businessService) + size(t.businessFlow) + size(t.operation);
}

void writeEventRecord(char* record, const EventNumbers& n, const EventTexts& t) {
  const uint32_t nodeLength = std::max(t.nodeLength, kNodeHead);
  writeHex(record + kRecordLengthAt, 4, eventRecordLength(t));
  writeHex(record + kRecordHeaderAt, 4, kEventHeader);
  writeHex(record + kTypeAt, 4, static_cast<uint32_t>(n.type));
  writeHex(record + kMsgLengthAt, 8, n.msgLength);
  writeHex(record + kFormatAt, 8, static_cast<uint32_t>(n.formatNumber));
  writeHex(record + kSecondsAt, 8, static_cast<uint32_t>(n.seconds));
  writeHex(record + kMillisAt, 4, n.millis);
  std::memcpy(record + kNodeHeadAt, t.nodeBuffer, kNodeHead);
  writeHex(record + kComponentLengthAt, 4, size(t.component));
  writeHex(record + kElementLengthAt, 4, size(t.element));
  writeHex(record + kNodeLengthAt, 4, nodeLength);
  writeHex(record + kFormatNameLengthAt, 4, size(t.formatName));
  writeHex(record + kEnvironmentAt, 8, kEnvironmentType);
  writeHex(record + kEventTagLengthAt, 4, size(t.tag));
  writeHex(record + kTagOffsetAt, 4,
           size(t.element) + size(t.component) + nodeLength + size(t.formatName) - kNodeHead);
  writeHex(record + kBusinessServiceAt, 4, size(t.businessService));
  writeHex(record + kBusinessFlowAt, 4, size(t.businessFlow));
  writeHex(record + kOperationAt, 4, size(t.operation));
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

EventFault readEventRecord(const char* record, uint32_t remaining, EventView& v) {
  v = EventView{};
  if (remaining < kEventHeaderOldest) return EventFault::Record;
  FieldReader read(record, remaining);
  v.length = read(kRecordLengthAt, 4);
  v.headerLength = read(kRecordHeaderAt, 4);
  const uint32_t componentLength = read(kComponentLengthAt, 4);
  const uint32_t elementLength = read(kElementLengthAt, 4);
  const uint32_t nodeLength = read(kNodeLengthAt, 4);
  const uint32_t formatNameLength = read(kFormatNameLengthAt, 4);
  if (!read.valid() || v.headerLength < kEventHeaderOldest) return EventFault::Record;
  if (v.headerLength > remaining) return EventFault::Lengths;

  uint32_t tagLength = 0, tagOffset = 0, service = 0, flow = 0, operation = 0;
  if (v.headerLength > kEventHeaderOldest) {
    FieldReader tagged(record, v.headerLength);
    v.environmentType = tagged(kEnvironmentAt, 8);
    tagLength = tagged(kEventTagLengthAt, 4);
    if (!tagged.valid()) return EventFault::TagOrEnvironment;
  }
  const bool placedTag = v.headerLength > kEventHeaderTagged;
  if (placedTag) {
    FieldReader business(record, v.headerLength);
    tagOffset = business(kTagOffsetAt, 4);
    service = business(kBusinessServiceAt, 4);
    flow = business(kBusinessFlowAt, 4);
    operation = business(kOperationAt, 4);
    if (!business.valid()) return EventFault::BusinessNames;
  }

  // Every text must lie inside the record, and the record inside the detail.
  const uint64_t fixedTexts =
      uint64_t{elementLength} + componentLength + nodeLength + formatNameLength - kNodeHead;
  const uint64_t allTexts = fixedTexts + tagLength + service + flow + operation;
  if (nodeLength < kNodeHead || v.length > remaining ||
      v.length < uint64_t{v.headerLength} + allTexts)
    return EventFault::Lengths;
  const uint64_t tagStart =
      placedTag ? uint64_t{v.headerLength} + tagOffset : uint64_t{v.length} - tagLength;
  if (tagStart < v.headerLength + fixedTexts ||
      tagStart + tagLength + service + flow + operation > v.length)
    return EventFault::Lengths;

  v.numbers.type = static_cast<int32_t>(read(kTypeAt, 4));
  v.numbers.msgLength = read(kMsgLengthAt, 8);
  v.numbers.formatNumber = static_cast<int32_t>(read(kFormatAt, 8));
  v.numbers.seconds = static_cast<int32_t>(read(kSecondsAt, 8));
  v.numbers.millis = read(kMillisAt, 4);
  if (!read.valid()) return EventFault::Header;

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
  at = record + tagStart;
  v.texts.tag = take(tagLength);
  v.texts.businessService = take(service);
  v.texts.businessFlow = take(flow);
  v.texts.operation = take(operation);
  return EventFault::None;
}

}  // namespace pyl::ete
