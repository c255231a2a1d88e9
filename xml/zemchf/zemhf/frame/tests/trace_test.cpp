// The trace of the exported functions and of the internal operations with
// trace events of their own, collected from the trace service: each line
// is compared whole, after the service's time, process and place head.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testing/hf_test.h"
#include "testing/typed_handle.h"
#include "vela_test/trace_capture.h"

namespace {

using zemhf_test::Closer;
using zemhf_test::fieldOpt;
using zemhf_test::lastDetail;
using zemhf_test::parseXml;
using Lines = std::vector<std::string>;

std::string address(const void* pointer) {
  std::ostringstream text;
  text << pointer;
  return text.str();
}

class TraceTest : public ::testing::Test {
 protected:
  // From here on the trace runs at the levels the setting gives.
  void traceAt(const char* setting) {
    capture_.reset();
    capture_.emplace(setting);
  }
  // The lines since traceAt, each after the service's head
  // "<date> <time>.<ms> [<pid>:<tid>] <file>:<line> ".
  Lines tracedLines() const {
    Lines bodies;
    for (const std::string& text : capture_->lines()) {
      const size_t place = text.find("] ");
      const size_t function = text.find(' ', place + 2);
      bodies.push_back(text.substr(function + 1));
    }
    return bodies;
  }
  // The lines of one function, each as "<function>: <text>".
  Lines of(const std::string& function) const {
    Lines found;
    for (const std::string& line : tracedLines())
      if (line.compare(0, function.size() + 2, function + ": ") == 0) found.push_back(line);
    return found;
  }
  bool has(const std::string& line) const {
    const Lines all = tracedLines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

  std::optional<vela_test::TraceCapture> capture_;
};

TEST_F(TraceTest, ArgumentsOneRecordEachThenTheResult) {
  const Closer message(parseXml("<a><n>5</n></a>"));
  traceAt("ALL");
  const ZEMFLDOPT opt = fieldOpt(2, ZEMFLDOPT_EXACT);
  int32_t value = 0;
  ASSERT_EQ(zemGetLong(message.get(), "n", &value, &opt, nullptr), 1);
  const Lines lines = of("zemGetLong");
  const Lines expected = {
      "zemGetLong: Entry",
      "zemGetLong: Args - ",
      "zemGetLong: message(" + address(message.get()) + ") ",
      "zemGetLong: fieldName=n",
      "zemGetLong: value(" + address(&value) + ") ",
      "zemGetLong: opt (16 bytes)",
      "zemGetLong: 00000000  4f 46 4d 45 02 00 00 00 02 00 00 00 00 00 00 00  OFME............",
      "zemGetLong: *value(5) ",
      "zemGetLong: Exit with 1",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(TraceTest, LabelsOfTextsHandlesAndResults) {
  const Closer message(parseXml("<a><s>hi</s></a>"));
  traceAt("ALL");
  ZEMHANDLE field = nullptr;
  ASSERT_EQ(zemGetField(message.get(), nullptr, -1, nullptr, nullptr, &field), 1);
  const char* text = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(zemGetString(field, "s", &text, &length, nullptr, nullptr), 1);
  ASSERT_EQ(zemSetString(field, "s", "yo", -1, nullptr, nullptr), 1);
  int32_t empty = 7;
  ASSERT_EQ(zemIsEmpty(message.get(), "s", &empty, nullptr, nullptr), 1);
  for (const std::string& line : {
           "zemGetField: message(" + address(message.get()) + ") ",
           std::string("zemGetField: fieldName=NULL"),
           std::string("zemGetField: indexInArray(-1) "),
           "zemGetField: field(" + address(&field) + ") ",
           "zemGetField: *field(" + address(field) + ") ",
           std::string("zemGetString: fieldName=s"),
           std::string("zemGetString: *value=hi"),
           std::string("zemGetString: *valueLength(2) "),
           std::string("zemSetString: str.getNative()=yo"),
           std::string("zemIsEmpty: *isEmpty(0) "),
       })
    EXPECT_TRUE(has(line)) << line;
}

TEST_F(TraceTest, TheBufferHandOverTracesItsState) {
  const Closer message(parseXml("<a>x</a>"));
  char storage[256];
  ZEMBUFFER out = zemhf_test::buffer(storage, sizeof storage, ZEMBUFFER_OWNER_USER);
  traceAt("ALL");
  ASSERT_EQ(zemExtractMessageData(message.get(), nullptr, &out, nullptr), 1) << lastDetail();
  const std::string stored = address(storage);
  EXPECT_TRUE(has("capture: Args - record(" + stored + ", 256, 0, 0) "));
  EXPECT_TRUE(has("capture: Flow - buffer(" + stored + ") size(256) length(0) "));
  EXPECT_TRUE(has("release: Flow - buffer(" + stored + ") size(256) length(" +
                  std::to_string(out.DataLength) + ") "));
  EXPECT_TRUE(has("zemExtractMessageData: buffer (112 bytes)"));
}

TEST_F(TraceTest, EachLevelHasItsOwnLines) {
  const Closer message(parseXml("<a><n>5</n></a>"));
  int32_t value = 0;
  struct Case {
    const char* setting;
    size_t lines;  // of zemGetLong
    const char* first;
  } cases[] = {
      {"number_functions=0x40", 3, "zemGetLong: Entry"},       // flow only
      {"number_functions=0x08", 3, "zemGetLong: message("},    // arguments only
      {"number_functions=0x04", 1, "zemGetLong: *value(5) "},  // the result only
      {"number_functions=0x01", 0, ""},                        // nothing of its own
  };
  for (const Case& c : cases) {
    traceAt(c.setting);
    ASSERT_EQ(zemGetLong(message.get(), "n", &value, nullptr, nullptr), 1);
    const Lines lines = of("zemGetLong");
    ASSERT_EQ(lines.size(), c.lines) << c.setting;
    if (c.lines) {
      EXPECT_EQ(lines[0].rfind(c.first, 0), 0u) << c.setting << ": " << lines[0];
    }
  }
}

TEST_F(TraceTest, InternalOperationsHaveTheirOwnEvents) {
  zemhf_test::TypedHandle typed;
  traceAt("ALL");
  ZEMDATE date;
  std::memset(&date, 0, sizeof date);
  date.Signature = ZEMDATE_SIGNATURE;
  date.Version = 1;
  date.Status = ZEMDATE_DATE;
  date.Year = 2012;
  date.Month = 5;
  date.Day = 15;
  ASSERT_EQ(zemSetDate(typed.handle(), "dt", &date, nullptr, nullptr), 1) << lastDetail();
  for (const char* line : {"zemMhCheckValue: Entry", "zemMhCheckValue: Exit",
                           "zemMhStruct2Class: Entry", "zemMhStruct2Class: Exit"})
    EXPECT_TRUE(has(line)) << line;
  ASSERT_EQ(zemGetDate(typed.handle(), "dt", &date, nullptr, nullptr), 1) << lastDetail();
  EXPECT_TRUE(has("zemMhClass2Struct: Exit"));

  // A raise leaves the operation without its exit event; the exported
  // function reports it, naming the operation that raised.
  traceAt("ALL");
  date.Status = 99;
  ASSERT_EQ(zemSetDate(typed.handle(), "dt", &date, nullptr, nullptr), 0);
  EXPECT_EQ(of("zemMhStruct2Class"), Lines{"zemMhStruct2Class: Entry"});
  EXPECT_TRUE(has("zemSetDate: Exit with 0"));
  EXPECT_NE(std::string(zemhf_test::lastError().Error.Location).find("zemMhStruct2Class"),
            std::string::npos)
      << zemhf_test::lastError().Error.Location;
}

TEST_F(TraceTest, AnEmptyElementReadWithoutFlagsRaisesThroughItsOwnOperation) {
  zemhf_test::TypedHandle typed;
  // An element past the array's end reads as empty.
  ASSERT_EQ(zemSetArrayLength(typed.handle(), "list", 1, nullptr, nullptr), 1) << lastDetail();
  ASSERT_EQ(zemSetLong(typed.handle(), "list[0]", 7, nullptr, nullptr), 1) << lastDetail();
  int32_t values[2] = {0, 0};
  ZEMARRAYVALUE run;
  std::memset(&run, 0, sizeof run);
  run.Signature = ZEMARRAYVALUE_SIGNATURE;
  run.Version = 1;
  run.ValueType = ZEMARRAYVALUE_TYPE_INT32;
  run.Counter = 2;
  run.Value.Any = values;
  traceAt("ALL");
  ASSERT_EQ(zemGetArrayValue(typed.handle(), "list", nullptr, &run, nullptr), 0);
  EXPECT_EQ(zemhf_test::lastCode(), 20204u);
  EXPECT_EQ(lastDetail(), "IsEmpty pointer is NULL.");
  EXPECT_EQ(of("zemRaiseIsEmptyError"), Lines{"zemRaiseIsEmptyError: Entry"});
  EXPECT_TRUE(has("zemGetArrayValue: Exit with 0"));
  EXPECT_TRUE(has("zemGetArrayValue: value(" + address(&run) + ") "));
  EXPECT_TRUE(has("zemGetArrayValue: value (48 bytes)"));
  // With flags the same run reads.
  int32_t flags[2] = {9, 9};
  run.IsEmpty = flags;
  ASSERT_EQ(zemGetArrayValue(typed.handle(), "list", nullptr, &run, nullptr), 1) << lastDetail();
  EXPECT_EQ(values[0], 7);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);
}

}  // namespace
