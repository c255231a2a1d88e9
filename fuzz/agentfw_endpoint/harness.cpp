// The agent endpoint's handlers on arbitrary calls. An input is
// "METHOD\nPATH\nQUERY\nBODY": the query as name=value pairs joined by '&'.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "agentfw/automation_capsule.h"
#include "agentfw/avo.h"
#include "agentfw/table_manager.h"
#include "http/http_handlers.h"

namespace {

// Splits the input into an HttpCall and hands it to answerCall, with one small table and one
// command callback registered beforehand so that calls have something to reach. The manager
// creates a FuzzTable, whose TakeSample fills three fixed rows, each subject to CheckForException.
// The row size, the column descriptions and the offsets used in the filter all describe the same
// 20 bytes, 16 of text and a 4-byte integer, and must change together.
constexpr uint32_t kRowSize = 20;

class FuzzTable : public tavo {
 public:
  using tavo::tavo;
  FuzzTable(RequestDetail* detail, ContextInfo* context, TableManager* manager)
      : tavo(detail, context, manager) {
    SetRowSize(kRowSize);
  }
  void TakeSample() override {
    for (int32_t i = 0; i < 3; ++i) {
      char row[kRowSize];
      std::memset(row, ' ', 16);
      // Row 1 carries a quote, a backslash, a control byte and 0xFF, bytes that text output may
      // have to escape. Both literals supply exactly five bytes; blanks fill the rest of the 16.
      std::memcpy(row, i == 1 ? "b\"\\\x01\xff" : "plain", 5);
      std::memcpy(row + 16, &i, sizeof i);
      if (CheckForException(row)) InsertRow(row);
    }
  }
  uint32_t NumColumns() override { return 2; }
  uint32_t GetColumnInfo(ColumnInfo* info, int index) override {
    if (index == 0)
      *info = ColumnInfo{"name", 0, 16, AVO_COLUMN_TEXT, 0};
    else if (index == 1)
      *info = ColumnInfo{"level", 16, 4, AVO_COLUMN_INTEGER, 0};
    else
      return 1;
    return 0;
  }
  // Names are matched in upper case, byte for byte, and an unknown column gives 0. The level is
  // copied out because row + 16 need not be aligned for an int32_t.
  int IsColumnException(const char* row, const char* column, _IntfOper oper, char* value) override {
    if (std::strcmp(column, "NAME") == 0) return IsException(oper, row, value, 16);
    int32_t level = 0;
    std::memcpy(&level, row + 16, sizeof level);
    return std::strcmp(column, "LEVEL") == 0 && IsException(oper, level, value);
  }
};

class FuzzManager : public TableManager {
 public:
  FuzzManager() : TableManager("FUZ", "TABLE") {}
  tavo* CreateTable(RequestDetail* detail, ContextInfo* context) override {
    return new FuzzTable(detail, context, this);
  }
};

int readCommand(TavoAutomationCapsule* capsule) {
  const tavo* request = capsule->Request();
  const char* row = request ? request->Data(capsule->DataRowNum()) : nullptr;
  // With a row the result is its first byte, so 'b' gives 98; without one it is the length of the
  // command text.
  capsule->SetResults(row ? row[0] : static_cast<int>(std::strlen(capsule->Command())));
  capsule->SetMessage(capsule->Command());
  return 0;
}

std::string_view line(std::string_view& rest) {
  const size_t end = rest.find('\n');
  const std::string_view first = rest.substr(0, end);
  // Without the npos test, end + 1 would wrap to 0 and the last line would be returned again for
  // every later field.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzer calls this function many times in one process, so registration runs once, and the
  // static manager outlives every call.
  static const bool registered = [] {
    static FuzzManager manager;
    TableManager::RegisterWithManager(&manager);
    AVO_RegisterCommandCallback("UQ", readCommand);
    return true;
  }();
  (void)registered;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  agentfw::HttpCall call;
  call.method = line(rest);
  call.path = line(rest);
  std::string_view query = line(rest);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const size_t equals = pair.find('=');
    // "a=1&b&&c=2=3" gives a with 1, b with an empty value, an empty name and value, and c with
    // "2=3".
    call.query.emplace_back(pair.substr(0, equals),
                            equals == std::string_view::npos ? "" : pair.substr(equals + 1));
    // The npos test also ends the loop: npos + 1 is 0, which would leave query unchanged for ever.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
  }
  call.body = rest;
  // The parity of the whole input's length picks the answer form, so no input byte is spent on it.
  call.wantsText = size % 2 == 1;
  agentfw::answerCall(call);
  return 0;
}
