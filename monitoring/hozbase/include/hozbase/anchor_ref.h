// The model's reference to one attached inline service, built empty when
// the agent attaches and the model's from the moment AddBE makes it
// active. Its lists never own what they link.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory_resource>

#include "hozbase/anchor_layout.h"
#include "hozbase/generic_list.h"
#include "hozbase/node_shelf.h"
#include "hozbase/text_fields.h"
#include "hozbase/theme_key.h"
#include "hozbase/time_value.h"

namespace hoz {

class AnchorRef;
class AvoAnchor;
class PerfBSList;
struct StatBEItem;

// Report kinds of the in-flight data lists.
inline constexpr int kSampleEteComponents = 7;
inline constexpr int kSampleInflight = 10;

// The in-flight data of one report kind for one owner.
class InflightDataList {
 public:
  InflightDataList(int sampleType, AnchorRef* owner);
  InflightDataList(const InflightDataList&) = delete;
  InflightDataList& operator=(const InflightDataList&) = delete;

  // A message's entry is found by its theme id and the first number of
  // its tag: at a thousand entries a walk per event was most of the cost.
  struct MessageKey {
    ThemeKey theme{};
    uint32_t number = 0;
    auto operator<=>(const MessageKey&) const = default;
  };

  int pending = 0;
  void* timer = nullptr;
  GenericList entries;
  // The index's nodes come from a shelf of its own (guarded by the element
  // lock like the list): a message filed costs no call into the allocator.
  NodeShelf messageNodes;
  // The objects of `entries` by message, one each; whoever links or
  // unlinks an entry keeps it.
  std::pmr::map<MessageKey, void*> byMessage{&messageNodes};
  GenericList early;
  int SampleType;
  AnchorRef* owner;
};

// The alert list with one counter per alert level.
class ErrDataList {
 public:
  ErrDataList();
  ErrDataList(const ErrDataList&) = delete;
  ErrDataList& operator=(const ErrDataList&) = delete;

  GenericList alerts;
  uint32_t counts[5] = {};
};

class AnchorRef {
 public:
  AnchorRef();
  AnchorRef(const AnchorRef&) = delete;
  AnchorRef& operator=(const AnchorRef&) = delete;

  // The attached service: the container of the list holding the anchor
  // item; none once the service has ended.
  AvoAnchor* Anchor() const;
  // The business element whose anchor list holds the reference.
  StatBEItem* Owner() const;

  GenericItem anchorItem;
  GenericItem elementItem;
  GenericList dataItems;
  InlineServiceInfo service{};
  int32_t etemessages = 0;
  int32_t alertsmax = 0;
  int32_t inflightmessages = 0;
  int32_t retaininterval = 0;
  PerfBSList* performance = nullptr;
  InflightDataList eteList;
  ErrDataList alertList;
  InflightDataList inflightList;
  int TerminateSent = 0;
  TimeValue EndTime;
};

}  // namespace hoz
