// One alert an inline service raised: the cached alert record (kept alive
// by one user count), where its data bytes and user text lie within it,
// and when the agent took it in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hozbase/anchor_layout.h"
#include "hozbase/cache_item.h"
#include "hozbase/generic_list.h"
#include "rows/row_request.h"

namespace hoz {

inline constexpr size_t kAlertRowBytes = 396;  // "JUQ.ALERTS"
inline constexpr int kAlertLevels = 5;

class ErrDataItem {
 public:
  // False for a record shorter than its header or with a DataLen past
  // its bytes (a trace note says which).
  static bool IsWholeAlert(const CacheItem* item);
  // A whole alert's item, null when memory fails. Takes a user count on
  // the item (adding window open, or the element lock held).
  static ErrDataItem* Make(CacheItem* item);
  // Leaves its list and gives the user count back.
  ~ErrDataItem();
  ErrDataItem(const ErrDataItem&) = delete;
  ErrDataItem& operator=(const ErrDataItem&) = delete;

  uint32_t Severity() const;
  uint32_t Format() const;
  // 0 when the format's value-2 bit is set, else Severity + 1.
  uint32_t Level() const;
  // The rows of this alert; 1 when any went to the table.
  int GetErrData(const RowRequest& request, const InlineServiceInfo& service) const;
  void Print() const;

  CacheItem* pCache;
  const unsigned char* record;
  const unsigned char* dataBytes;
  uint32_t dataLength;
  const char* userText;
  size_t textLength;
  TimeValue AlertTime;
  GenericItem item;

 private:
  explicit ErrDataItem(CacheItem* cached);
};

}  // namespace hoz
