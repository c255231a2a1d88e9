#include "alerts/err_data_item.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "hozbase/record_types.h"
#include "hozbase/trace_note.h"
#include "hozmodel/deferred_release.h"
#include "rows/row_fields.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

constexpr uint32_t kLevelZeroBit = 2;
constexpr uint32_t kHexDumpBit = 4;
constexpr size_t kPiece = 48;

// Row columns.
constexpr size_t kOriginNode = 0, kNode = 64, kName = 128, kEntrySev = 260, kCont = 264,
                 kMessage = 268, kDump = 316, kAlertTime = 364, kInitTime = 380;

// The next piece of the dump column; consumes what it shows.
void putDump(unsigned char* row, const unsigned char*& data, uint32_t& left, bool hex) {
  PutBlanks(row, kDump, kPiece);
  if (left == 0) return;
  if (hex) {
    static const char digits[] = "0123456789ABCDEF";
    const uint32_t take = left < kPiece / 2 ? left : kPiece / 2;
    for (uint32_t i = 0; i < take; ++i) {
      row[kDump + 2 * i] = static_cast<unsigned char>(digits[data[i] >> 4]);
      row[kDump + 2 * i + 1] = static_cast<unsigned char>(digits[data[i] & 0xF]);
    }
    data += take;
    left -= take;
    return;
  }
  const uint32_t room = left < kPiece ? left : kPiece;
  const void* nul = std::memchr(data, 0, room);
  const size_t shown = nul ? static_cast<const unsigned char*>(nul) - data : room;
  std::memcpy(row + kDump, data, shown);
  if (left <= kPiece) {
    left = 0;
  } else {
    data += kPiece;
    left -= kPiece;
  }
}

void putMessage(unsigned char* row, const char*& text, size_t& left) {
  PutBlanks(row, kMessage, kPiece);
  if (left == 0) return;
  const size_t take = left < kPiece ? left : kPiece;
  std::memcpy(row + kMessage, text, take);
  text += take;
  left -= take;
}

}  // namespace

ErrDataItem::ErrDataItem(CacheItem* cached)
    : pCache(cached),
      record(cached->data),
      dataBytes(cached->data + kAlertHeaderBytes),
      dataLength(RecordWord(cached->data, cached->length, 32)),
      userText(reinterpret_cast<const char*>(dataBytes + dataLength)),
      textLength(strnlen(userText, cached->length - kAlertHeaderBytes - dataLength)),
      AlertTime(CurrentTime()) {
  IncrementUsers(&pCache);
}

bool ErrDataItem::IsWholeAlert(const CacheItem* item) {
  if (!item || !item->data || item->length < kAlertHeaderBytes) {
    HOZ_ERROR_NOTE("Alert record shorter than its header");
    return false;
  }
  const uint32_t counted = RecordWord(item->data, item->length, 32);
  if (counted > item->length - kAlertHeaderBytes) {
    HOZ_ERROR_NOTE("Alert DataLen %u past the record's %u bytes", counted, item->length);
    return false;
  }
  return true;
}

ErrDataItem* ErrDataItem::Make(CacheItem* item) { return new (std::nothrow) ErrDataItem(item); }

ErrDataItem::~ErrDataItem() {
  if (item.List()) item.RemoveFromList();
  ReleaseAfterUnlock(pCache);
}

uint32_t ErrDataItem::Severity() const { return RecordWord(record, kAlertHeaderBytes, 8); }
uint32_t ErrDataItem::Format() const { return RecordWord(record, kAlertHeaderBytes, 12); }

uint32_t ErrDataItem::Level() const {
  if (Format() & kLevelZeroBit) return 0;
  const uint32_t severity = Severity();
  return severity < UINT32_MAX ? severity + 1 : UINT32_MAX;  // never wraps to level 0
}

int ErrDataItem::GetErrData(const RowRequest& request, const InlineServiceInfo& service) const {
  const char* text = userText;
  size_t textLeft = textLength;
  const unsigned char* data = dataBytes;
  uint32_t dataLeft = dataLength;
  const bool hex = (Format() & kHexDumpBit) != 0;
  int any = 0;
  unsigned char row[kAlertRowBytes];
  do {
    std::memset(row, 0, sizeof row);
    PutText(row, kOriginNode, 64, request.originNode, 32);
    PutText(row, kNode, 64, service.NodeName, kNodeNameBytes);
    PutText(row, kName, 132, service.ObjName, kObjNameBytes);
    PutWord(row, kEntrySev, Level());
    PutStamp(row, kAlertTime, AlertTime);
    PutStamp(row, kInitTime, LoadProcInfo(service.Process).InitTime);
    putMessage(row, text, textLeft);
    putDump(row, data, dataLeft, hex);
    PutWord(row, kCont, textLeft != 0 || dataLeft != 0 ? 1 : 0);
    if (request.addRow && request.addRow(row)) any = 1;
  } while (textLeft != 0 || dataLeft != 0);
  return any;
}

void ErrDataItem::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("pCache = %p", static_cast<const void*>(pCache));
  TimePrint("Alert Time = %s", AlertTime);
  HOZ_NOTE("Signature = %d", static_cast<int>(RecordWord(record, kAlertHeaderBytes, 0)));
  HOZ_NOTE("Version = %d", static_cast<int>(RecordWord(record, kAlertHeaderBytes, 4)));
  HOZ_NOTE("Severity = %d", static_cast<int>(Severity()));
  HOZ_NOTE("Format = %d", static_cast<int>(Format()));
  HOZ_NOTE("pUserText = %s", std::string(userText, textLength).c_str());
  HOZ_NOTE("DataBuf.Status = %d", static_cast<int>(RecordWord(record, kAlertHeaderBytes, 20)));
  HOZ_NOTE("DataBuf.BufLen = %d", static_cast<int>(RecordWord(record, kAlertHeaderBytes, 24)));
  HOZ_NOTE("Alert Data");
  std::string line;
  for (uint32_t i = 0; i < dataLength; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X ", dataBytes[i]);
    line += hex;
    if (line.size() >= 48 || i + 1 == dataLength) {
      HOZ_NOTE("%s", line.c_str());
      line.clear();
    }
  }
}

}  // namespace hoz
