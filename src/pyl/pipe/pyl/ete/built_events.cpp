#include "ete/built_events.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/ete_info.h"
#include "core/hex_fields.h"

namespace pyl::ete {
namespace {

static_assert(PYLETE_EVENT_HEADER == kEventHeader);

enum Text : uint32_t {
  kElement,
  kComponent,
  kNodeRest,
  kFormatName,
  kTag,
  kService,
  kFlow,
  kOperation,
};
static_assert(kOperation + 1 == PYLETE_EVENT_TEXTS);

// The fields a record's header holds in four hex digits: a larger value
// would read back cut.
constexpr uint32_t kFourDigits = 0xFFFF;

constexpr uint32_t kTimeEnd = kEventTimeAt + kEventTimeLength;

uint64_t word(const char* bytes, uint32_t at) {
  uint64_t value;
  std::memcpy(&value, bytes + at, sizeof value);
  return value;
}

// Whether two headers agree in every byte but the time's. The first two
// words (the lengths and the event type) tell most records apart.
bool sameLayout(const char* a, const char* b) {
  static_assert(kEventTimeAt == 28 && kTimeEnd == 40 && kEventHeader == 100);
  auto differs = [a, b](uint32_t at) { return word(a, at) ^ word(b, at); };
  if (differs(0) | differs(8)) return false;
  return (differs(16) | differs(20) | differs(40) | differs(48) | differs(56) | differs(64) |
          differs(72) | differs(80) | differs(88) | differs(92)) == 0;
}

PylEteBuiltEvent& nextSlot(PylEteConnection& kept) {
  return kept.built[kept.builtNext++ % PYLETE_BUILT_EVENTS];
}

void takeHeader(PylEteBuiltEvent& slot, const char* record, uint32_t length, uint32_t type,
                uint32_t msgLength, int32_t formatNumber, uint32_t nodeLength) {
  std::memcpy(slot.header, record, kEventHeader);
  slot.type = static_cast<int32_t>(type & kFourDigits);
  slot.msgLength = msgLength;
  slot.formatNumber = formatNumber;
  slot.nodeLength = nodeLength;
  slot.length = length;
  slot.entryKept = 0;
}

uint32_t size(std::string_view text) { return static_cast<uint32_t>(text.size()); }

// The texts' lengths in the record's order.
void textLengths(const EventTexts& texts, uint32_t nodeLength,
                 uint32_t (&sizes)[PYLETE_EVENT_TEXTS]) {
  sizes[kElement] = size(texts.element);
  sizes[kComponent] = size(texts.component);
  sizes[kNodeRest] = nodeLength - kNodeHead;
  sizes[kFormatName] = size(texts.formatName);
  sizes[kTag] = size(texts.tag);
  sizes[kService] = size(texts.businessService);
  sizes[kFlow] = size(texts.businessFlow);
  sizes[kOperation] = size(texts.operation);
}

}  // namespace

void rememberBuiltEvent(PylEteConnection& kept, const char* record, uint32_t length,
                        const EventNumbers& numbers, const EventTexts& texts) {
  // Then every length of the header is written whole.
  if (length > kFourDigits) return;
  PylEteBuiltEvent& slot = nextSlot(kept);
  const uint32_t nodeLength = std::max(texts.nodeLength, kNodeHead);
  textLengths(texts, nodeLength, slot.textLength);
  takeHeader(slot, record, length, static_cast<uint32_t>(numbers.type), numbers.msgLength,
             numbers.formatNumber, nodeLength);
}

PylEteBuiltEvent* rememberReadEvent(PylEteConnection& kept, const char* record,
                                    const EventView& view) {
  if (view.headerLength != kEventHeader || view.environmentType != kEnvironmentType) return nullptr;
  // The texts as readBuiltEvent takes them: one after another.
  const char* at = record + kEventHeader;
  for (std::string_view text : {view.texts.element, view.texts.component, view.nodeRest,
                                view.texts.formatName, view.texts.tag, view.texts.businessService,
                                view.texts.businessFlow, view.texts.operation}) {
    if (text.data() != at) return nullptr;
    at += text.size();
  }
  PylEteBuiltEvent& slot = nextSlot(kept);
  textLengths(view.texts, view.texts.nodeLength, slot.textLength);
  takeHeader(slot, record, view.length, static_cast<uint32_t>(view.numbers.type),
             view.numbers.msgLength, view.numbers.formatNumber, view.texts.nodeLength);
  return &slot;
}

PylEteBuiltEvent* findBuiltEvent(PylEteConnection& kept, const char* record, uint32_t remaining,
                                 EventNumbers& numbers) {
  if (remaining < kEventHeader) return nullptr;
  for (PylEteBuiltEvent& slot : kept.built) {
    if (!slot.length || slot.length > remaining || !sameLayout(slot.header, record)) continue;
    uint32_t time[3];  // seconds (two fields), milliseconds
    if (!readHexFours(kHexLocal, record + kEventTimeAt, 3, time)) return nullptr;
    numbers = EventNumbers{slot.type, slot.msgLength, slot.formatNumber,
                           static_cast<int32_t>(time[0] << 16 | time[1]), time[2]};
    return &slot;
  }
  return nullptr;
}

void viewBuiltEvent(const PylEteBuiltEvent& slot, const char* record, const EventNumbers& numbers,
                    EventView& view) {
  const char* at = record + kEventHeader;
  auto text = [&at, &slot](Text t) {
    const std::string_view taken(at, slot.textLength[t]);
    at += taken.size();
    return taken;
  };
  view.length = slot.length;
  view.headerLength = kEventHeader;
  view.numbers = numbers;
  view.environmentType = kEnvironmentType;
  view.nodeHead = record + kNodeHeadAt;
  view.texts.nodeBuffer = nullptr;
  // In the record's order.
  view.texts.element = text(kElement);
  view.texts.component = text(kComponent);
  view.nodeRest = text(kNodeRest);
  view.texts.nodeLength = slot.nodeLength;
  view.texts.formatName = text(kFormatName);
  view.texts.tag = text(kTag);
  view.texts.businessService = text(kService);
  view.texts.businessFlow = text(kFlow);
  view.texts.operation = text(kOperation);
}

PylEteBuiltEvent* readBuiltEvent(PylEteConnection& kept, const char* record, uint32_t remaining,
                                 EventView& view) {
  EventNumbers numbers;
  PylEteBuiltEvent* slot = findBuiltEvent(kept, record, remaining, numbers);
  if (slot) viewBuiltEvent(*slot, record, numbers, view);
  return slot;
}

bool writeKnownEvent(const PylEteConnection& kept, char* record, const EventNumbers& numbers,
                     const EventTexts& texts) {
  return writeKnownEvent(kept, record, numbers, texts, eventRecordLength(texts));
}

bool writeKnownEvent(const PylEteConnection& kept, char* record, const EventNumbers& numbers,
                     const EventTexts& texts, uint32_t length) {
  const uint32_t nodeLength = std::max(texts.nodeLength, kNodeHead);
  uint32_t sizes[PYLETE_EVENT_TEXTS];
  textLengths(texts, nodeLength, sizes);
  const auto type = static_cast<int32_t>(static_cast<uint32_t>(numbers.type) & kFourDigits);
  for (const PylEteBuiltEvent& slot : kept.built) {
    // The header is made of these alone, the time apart.
    if (slot.length != length || slot.type != type || slot.msgLength != numbers.msgLength ||
        slot.formatNumber != numbers.formatNumber || slot.nodeLength != nodeLength ||
        std::memcmp(slot.textLength, sizes, sizeof sizes) != 0 ||
        std::memcmp(slot.header + kNodeHeadAt, texts.nodeBuffer, kNodeHead) != 0)
      continue;
    std::memcpy(record, slot.header, kEventHeader);
    writeEventTime(record, numbers);
    writeEventTexts(record, texts);
    return true;
  }
  return false;
}

}  // namespace pyl::ete
