#include "ete/built_events.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/ete_info.h"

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

}  // namespace

void rememberBuiltEvent(PylEteConnection& kept, const char* record, uint32_t length,
                        const EventNumbers& numbers, const EventTexts& texts) {
  // Then every length of the header is written whole.
  if (length > kFourDigits) return;
  PylEteBuiltEvent& slot = kept.built[kept.builtNext++ % PYLETE_BUILT_EVENTS];
  const uint32_t nodeLength = std::max(texts.nodeLength, kNodeHead);
  uint32_t* sizes = slot.textLength;
  sizes[kElement] = static_cast<uint32_t>(texts.element.size());
  sizes[kComponent] = static_cast<uint32_t>(texts.component.size());
  sizes[kNodeRest] = nodeLength - kNodeHead;
  sizes[kFormatName] = static_cast<uint32_t>(texts.formatName.size());
  sizes[kTag] = static_cast<uint32_t>(texts.tag.size());
  sizes[kService] = static_cast<uint32_t>(texts.businessService.size());
  sizes[kFlow] = static_cast<uint32_t>(texts.businessFlow.size());
  sizes[kOperation] = static_cast<uint32_t>(texts.operation.size());
  std::memcpy(slot.header, record, kEventHeader);
  // As the header's fields read back: type and milliseconds in four digits.
  slot.type = static_cast<int32_t>(static_cast<uint32_t>(numbers.type) & kFourDigits);
  slot.msgLength = numbers.msgLength;
  slot.formatNumber = numbers.formatNumber;
  slot.seconds = numbers.seconds;
  slot.millis = numbers.millis & kFourDigits;
  slot.nodeLength = nodeLength;
  slot.length = length;
}

namespace {

// The event's time and the node's first characters, where two records'
// headers differ first.
bool sameTime(const char* a, const char* b) {
  uint64_t x[2], y[2];
  std::memcpy(x, a + kEventTimeAt, sizeof x);
  std::memcpy(y, b + kEventTimeAt, sizeof y);
  return x[0] == y[0] && x[1] == y[1];
}

}  // namespace

bool readBuiltEvent(const PylEteConnection& kept, const char* record, uint32_t remaining,
                    EventView& view) {
  if (remaining < kEventHeader) return false;
  for (const PylEteBuiltEvent& slot : kept.built) {
    if (!slot.length || slot.length > remaining || !sameTime(slot.header, record) ||
        std::memcmp(slot.header, record, kEventHeader) != 0)
      continue;
    const char* at = record + kEventHeader;
    auto text = [&at, &slot](Text t) {
      const std::string_view taken(at, slot.textLength[t]);
      at += taken.size();
      return taken;
    };
    view.length = slot.length;
    view.headerLength = kEventHeader;
    view.numbers =
        EventNumbers{slot.type, slot.msgLength, slot.formatNumber, slot.seconds, slot.millis};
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
    return true;
  }
  return false;
}

}  // namespace pyl::ete
