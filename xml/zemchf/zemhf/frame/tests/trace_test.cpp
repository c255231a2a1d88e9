// The trace of the exported functions and of the internal operations with
// trace events of their own, collected from the trace service: each line
// is compared whole, after the service's time, process and place head.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "testing/hf_test.h"
#include "testing/typed_handle.h"
#include "vela_test/trace_sink.h"

namespace {

using zemhf_test::Closer;
using zemhf_test::fieldOpt;
using zemhf_test::lastDetail;
using zemhf_test::parseXml;
using Lines = vela_test::TraceSinkTest::Lines;

std::string address(const void* pointer) {
  std::ostringstream text;
  text << pointer;
  return text.str();
}

using TraceTest = vela_test::TraceSinkTest;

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

TEST_F(TraceTest, SecretValuesAreMaskedAtEveryLevel) {
  const char* secret = "s3cr3tXYZ";
  const Closer message(
      parseXml("<a><Password>s3cr3tXYZ</Password><TargetPassword>s3cr3tXYZ</TargetPassword>"
               "<list><PASSWORD>s3cr3tXYZ</PASSWORD><PASSWORD>s3cr3tXYZ</PASSWORD></list>"
               "<user>plainUser</user></a>"));
  traceAt("ALL");
  // Each road a value is read or written by: paths, field handles, array
  // elements, UTF-16, character data and setters.
  const char* names[] = {"Password", "TargetPassword", "list.PASSWORD[1]"};
  for (const char* name : names) {
    const char* text = nullptr;
    ASSERT_EQ(zemGetString(message.get(), name, &text, nullptr, nullptr, nullptr), 1) << name;
    EXPECT_STREQ(text, secret) << name;
    const ZEMUCHAR* wide = nullptr;
    ASSERT_EQ(zemGetUString(message.get(), name, &wide, nullptr, nullptr, nullptr), 1) << name;
    const ZEMFLDOPT chars = fieldOpt(3, 0, 0, ZEMFLDOPT_PROPERTY_CHARDATA);
    ASSERT_EQ(zemGetString(message.get(), name, &text, nullptr, &chars, nullptr), 1) << name;
  }
  ZEMHANDLE field = nullptr;
  ASSERT_EQ(zemGetField(message.get(), "TargetPassword", -1, nullptr, nullptr, &field), 1);
  const char* text = nullptr;
  ASSERT_EQ(zemGetString(field, nullptr, &text, nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(zemSetString(message.get(), "Password", "n3wS3cr3t", -1, nullptr, nullptr), 1);
  ASSERT_EQ(zemSetString(field, nullptr, "n3wS3cr3t", -1, nullptr, nullptr), 1);
  ASSERT_EQ(zemGetString(message.get(), "user", &text, nullptr, nullptr, nullptr), 1);

  const Lines lines = tracedLines();
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
    EXPECT_EQ(line.find("n3wS3cr3t"), std::string::npos) << line;
    EXPECT_EQ(line.find("s.3.c.r.3.t"), std::string::npos) << line;  // a UTF-16 dump
  }
  for (const char* line :
       {"zemGetString: *value=********", "zemGetUString: *value=********",
        "zemSetString: str.getNative()=********", "zemGetString: *value=plainUser"})
    EXPECT_TRUE(has(line)) << line;
  bool maskedBelow = false;
  for (const std::string& line : lines)
    maskedBelow |= line.rfind("ZemField::get(ZemStr): Flow - val(********) ", 0) == 0;
  EXPECT_TRUE(maskedBelow);
}

// Numbers, booleans and byte blocks of a secret field are masked as its
// texts are, read or written by name or through a field handle; a plain
// field still shows its value.
TEST_F(TraceTest, SecretNumbersAndBytesAreMaskedToo) {
  const Closer message(
      parseXml("<a><Password>48151623</Password><list><PASSWORD>48151623</PASSWORD></"
               "list><n>271828</n></a>"));
  traceAt("ALL");
  for (const char* name : {"Password", "list.PASSWORD[0]"}) {
    SCOPED_TRACE(name);
    int32_t long32 = 0, int32 = 0;
    uint32_t ulong32 = 0, uint32 = 0;
    ZEMINT64 int64 = 0;
    ZEMUINT64 uint64 = 0;
    double real = 0;
    ASSERT_EQ(zemGetLong(message.get(), name, &long32, nullptr, nullptr), 1) << lastDetail();
    ASSERT_EQ(zemGetULong(message.get(), name, &ulong32, nullptr, nullptr), 1) << lastDetail();
    ASSERT_EQ(zemGetInt32(message.get(), name, &int32, nullptr, nullptr), 1) << lastDetail();
    ASSERT_EQ(zemGetUInt32(message.get(), name, &uint32, nullptr, nullptr), 1) << lastDetail();
    ASSERT_EQ(zemGetInt64(message.get(), name, &int64, nullptr, nullptr), 1) << lastDetail();
    ASSERT_EQ(zemGetUInt64(message.get(), name, &uint64, nullptr, nullptr), 1) << lastDetail();
    ASSERT_EQ(zemGetDouble(message.get(), name, &real, nullptr, nullptr), 1) << lastDetail();
    EXPECT_EQ(long32, 48151623);
    EXPECT_EQ(uint64, 48151623u);
    const void* bytes = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(zemGetBinary(message.get(), name, &bytes, &length, nullptr, nullptr), 1)
        << lastDetail();
    EXPECT_EQ(length, 6u);  // the text read as Base64
  }
  ZEMHANDLE field = nullptr;
  ASSERT_EQ(zemGetField(message.get(), "Password", -1, nullptr, nullptr, &field), 1);
  ASSERT_EQ(zemSetLong(message.get(), "Password", 31415926, nullptr, nullptr), 1) << lastDetail();
  ASSERT_EQ(zemSetUInt64(field, nullptr, 31415926, nullptr, nullptr), 1) << lastDetail();
  ASSERT_EQ(zemSetDouble(message.get(), "list.PASSWORD[0]", 31415926.5, nullptr, nullptr), 1)
      << lastDetail();
  ASSERT_EQ(zemSetBool(message.get(), "Password", 1, nullptr, nullptr), 1) << lastDetail();
  int32_t flag = 0;
  ASSERT_EQ(zemGetBool(field, nullptr, &flag, nullptr, nullptr), 1) << lastDetail();
  ASSERT_EQ(zemSetBinary(message.get(), "Password", "n3wS3cr3t", 9, nullptr, nullptr), 1)
      << lastDetail();
  ASSERT_EQ(zemSetBinary(field, nullptr, "n3wS3cr3t", 9, nullptr, nullptr), 1) << lastDetail();
  int32_t plain = 0;
  ASSERT_EQ(zemGetLong(message.get(), "n", &plain, nullptr, nullptr), 1);

  for (const std::string& line : tracedLines()) {
    for (const char* shown : {"48151623", "31415926", "3.14159e+07", "4.81516e+07", "n3wS3cr3t",
                              "6e 33 77 53", "e3 cd 79 d7"})
      EXPECT_EQ(line.find(shown), std::string::npos) << line;
  }
  for (const char* line : {"zemGetLong: *value(********) ", "zemGetUInt64: *value(********) ",
                           "zemGetDouble: *value(********) ", "zemGetBinary: value=********",
                           "zemSetLong: value(********) ", "zemSetUInt64: value(********) ",
                           "zemSetDouble: value(********) ", "zemSetBool: value(********) ",
                           "zemGetBool: *value(********) ", "zemSetBinary: value=********",
                           "zemGetLong: *value(271828) "})
    EXPECT_TRUE(has(line)) << line;
}

}  // namespace
