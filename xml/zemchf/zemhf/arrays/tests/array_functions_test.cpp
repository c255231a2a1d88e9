/*
 * Exercises the array functions through their exported C interface, on a small XML message and on
 * a typed handle. Most cases build a ZEMARRAYVALUE with run(), attach flags or lengths where
 * needed, call the function and compare the return value, 1 for success and 0 for failure. Refused
 * calls are checked further through lastCode() and lastDetail(). Steps within a test build on each
 * other, because the message keeps what earlier calls wrote, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/hf_test.h"
#include "testing/typed_handle.h"

namespace {

using zemhf_test::Closer;
using zemhf_test::fieldOpt;
using zemhf_test::getString;
using zemhf_test::lastCode;
using zemhf_test::lastDetail;
using zemhf_test::parseXml;
using zemhf_test::TypedHandle;

// Zeroing the record leaves IsEmpty and ValueLength null, meaning no flags and measured texts;
// tests that need them set them afterwards. The values are only pointed to, so the array has to
// outlive the record.
ZEMARRAYVALUE run(uint32_t type, uint32_t index, uint32_t counter, void* values) {
  ZEMARRAYVALUE record;
  std::memset(&record, 0, sizeof record);
  record.Signature = ZEMARRAYVALUE_SIGNATURE;
  record.Version = 1;
  record.ValueType = type;
  record.Index = index;
  record.Counter = counter;
  record.Value.Any = values;
  return record;
}

// A message with an array "r" of three elements.
ZEMHANDLE threeElements() { return parseXml("<a><r>1</r><r>2</r><r>3</r></a>"); }

TEST(ArrayLength, GetAndSet) {
  const Closer message(threeElements());
  uint32_t length = 0;
  ASSERT_EQ(zemGetArrayLength(message.get(), "r", &length, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(length, 3u);
  // Growing the array from 3 to 5 supplies no values, yet the new length is reported at once.
  ASSERT_EQ(zemSetArrayLength(message.get(), "r", 5, nullptr, nullptr), 1) << lastDetail();
  ASSERT_EQ(zemGetArrayLength(message.get(), "r", &length, nullptr, nullptr), 1);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(zemGetArrayLength(message.get(), "r", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Length is NULL.");
}

TEST(ArrayValues, NumbersBothWaysAndKindsOneAndNine) {
  const Closer message(threeElements());
  int32_t values[2] = {10, 20};
  // Writes entries 0 and 1 to elements 1 and 2, so the array 1, 2, 3 becomes 1, 10, 20.
  const ZEMARRAYVALUE write = run(ZEMARRAYVALUE_TYPE_LONG, 1, 2, values);
  ASSERT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &write, nullptr), 1) << lastDetail();
  // Both kinds read into the same 32-bit array type and have to give the same numbers.
  for (uint32_t kind : {ZEMARRAYVALUE_TYPE_LONG, ZEMARRAYVALUE_TYPE_INT32}) {
    int32_t read[3] = {0, 0, 0};
    const ZEMARRAYVALUE all = run(kind, 0, 3, read);
    ASSERT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &all, nullptr), 1) << lastDetail();
    EXPECT_EQ(read[0], 1);
    EXPECT_EQ(read[1], 10);
    EXPECT_EQ(read[2], 20);
  }
  double doubles[1] = {0};
  // Starts at element 2 but fills doubles[0]: Index applies to the field, not to the caller's
  // array.
  const ZEMARRAYVALUE one = run(ZEMARRAYVALUE_TYPE_DOUBLE, 2, 1, doubles);
  ASSERT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &one, nullptr), 1);
  EXPECT_EQ(doubles[0], 20.0);
}

TEST(ArrayValues, EmptyFlags) {
  // Emptying the whole run needs no values.
  const Closer message(threeElements());
  int32_t empty[3] = {1, 1, 1};
  ZEMARRAYVALUE clear = run(ZEMARRAYVALUE_TYPE_STRING, 0, 3, nullptr);
  clear.IsEmpty = empty;
  // One unflagged element is enough to make the missing Value array an error.
  empty[1] = 0;
  EXPECT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &clear, nullptr), 0);
  EXPECT_EQ(lastDetail(), "The Value field in the ZEMARRAYVALUE structure is NULL.");
  // Element 0 was flagged, but the refusal came before the first write, so the elements haven't
  // shifted and r[1] is still "2".
  EXPECT_EQ(getString(message.get(), "r[1]"), "2");
  empty[1] = 1;
  // With Counter 1 only the first flag is looked at, so a single element is emptied.
  clear.Counter = 1;
  ASSERT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &clear, nullptr), 1) << lastDetail();
  uint32_t length = 0;
  ASSERT_EQ(zemGetArrayLength(message.get(), "r", &length, nullptr, nullptr), 1);
  EXPECT_EQ(length, 2u);  // an XML element without a value is no element
  // Reading needs a Value array in any case; the exception for all-empty runs holds for writing
  // only.
  const ZEMARRAYVALUE noValues = run(ZEMARRAYVALUE_TYPE_LONG, 0, 1, nullptr);
  EXPECT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &noValues, nullptr), 0);
  EXPECT_EQ(lastDetail(), "The Value field in the ZEMARRAYVALUE structure is NULL.");
  // Read flags: every element of an XML array has a value.
  int32_t numbers[2] = {0, 0};
  // Prefilled with 9 so that a flag the call failed to store would show.
  int32_t flags[2] = {9, 9};
  ZEMARRAYVALUE read = run(ZEMARRAYVALUE_TYPE_LONG, 0, 2, numbers);
  read.IsEmpty = flags;
  ASSERT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &read, nullptr), 1) << lastDetail();
  EXPECT_EQ(flags[0], 0);
  // The former first element is gone, so index 0 now holds 2 and index 1 holds 3.
  EXPECT_EQ(numbers[0], 2);
  EXPECT_EQ(numbers[1], 3);
}

TEST(ArrayValues, TypedArrays) {
  TypedHandle typed;
  const ZEMHANDLE h = typed.handle();
  ASSERT_EQ(zemSetArrayLength(h, "list", 3, nullptr, nullptr), 1) << lastDetail();
  // The middle value fits the caller's 64-bit array but not the target, so the failure comes from
  // storing the element and not from the checks on the record.
  ZEMINT64 values[3] = {1, -(1LL << 40), 3};
  const ZEMARRAYVALUE write = run(ZEMARRAYVALUE_TYPE_INT64, 0, 3, values);
  // 2^40 does not fit the schema's int: the elements before it stay written.
  EXPECT_EQ(zemSetArrayValue(h, "list", nullptr, &write, nullptr), 0);
  EXPECT_EQ(lastCode(), 20202u);
  // The failed call isn't rolled back: element 0 already holds the 1 written before the error.
  int32_t read[1] = {0};
  const ZEMARRAYVALUE first = run(ZEMARRAYVALUE_TYPE_INT32, 0, 1, read);
  ASSERT_EQ(zemGetArrayValue(h, "list", nullptr, &first, nullptr), 1) << lastDetail();
  EXPECT_EQ(read[0], 1);
  int32_t bools[2] = {5, 0};
  const ZEMARRAYVALUE flags = run(ZEMARRAYVALUE_TYPE_BOOL, 1, 2, bools);
  EXPECT_EQ(zemSetArrayValue(h, "list", nullptr, &flags, nullptr), 0);
  // Pins only that some error code is set, not which one.
  EXPECT_NE(lastCode(), 0u);
}

TEST(ArrayValues, TextsWithLengthsNullsAndTheNumberFlag) {
  const Closer message(threeElements());
  const char* texts[2] = {"abc", "whole"};
  // Length 2 cuts "abc" to "ab"; 0xFFFFFFFF has "whole" measured up to its terminator.
  uint32_t lengths[2] = {2, 0xFFFFFFFFu};
  ZEMARRAYVALUE write = run(ZEMARRAYVALUE_TYPE_STRING, 0, 2, texts);
  write.ValueLength = lengths;
  ASSERT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &write, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "r[0]"), "ab");
  EXPECT_EQ(getString(message.get(), "r[1]"), "whole");

  // The null stands in the second entry, so an implementation that checked while writing would
  // already have stored "x" in element 0.
  const char* withNull[2] = {"x", nullptr};
  ZEMARRAYVALUE nulls = run(ZEMARRAYVALUE_TYPE_STRING, 0, 2, withNull);
  EXPECT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &nulls, nullptr), 0);
  EXPECT_EQ(lastDetail(), "value->Value.StringValue[1] is NULL");
  EXPECT_EQ(getString(message.get(), "r[0]"), "ab");  // nothing written
  // Flagged empty, the null entry is not looked at (the element goes).
  int32_t flags[2] = {0, 1};
  nulls.IsEmpty = flags;
  ASSERT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &nulls, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "r[0]"), "x");

  // The leading zeros show the effect of the flag: stored as a number, "007" comes back as "7".
  const char* numeric[1] = {"007"};
  const ZEMARRAYVALUE asNumber = run(ZEMARRAYVALUE_TYPE_STRING, 2, 1, numeric);
  const ZEMFLDOPT flag = fieldOpt(1, ZEMFLDOPT_AS_NUMBER);
  ASSERT_EQ(zemSetArrayValue(message.get(), "r", &flag, &asNumber, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "r[2]"), "7");

  // The emptied element makes the array's size depend on the message kind, so the length is asked
  // for and the last entry is found through length - 1. The array out has room for three.
  uint32_t length = 0;
  ASSERT_EQ(zemGetArrayLength(message.get(), "r", &length, nullptr, nullptr), 1);
  const char* out[3] = {"?", "?", "?"};
  ZEMARRAYVALUE read = run(ZEMARRAYVALUE_TYPE_STRING, 0, length, out);
  ASSERT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &read, nullptr), 1) << lastDetail();
  EXPECT_STREQ(out[0], "x");
  EXPECT_STREQ(out[length - 1], "7");
  const char* second = nullptr;
  ZEMARRAYVALUE again = run(ZEMARRAYVALUE_TYPE_STRING, 0, 1, &second);
  ASSERT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &again, nullptr), 1);
  // The first pointer was handed out by the earlier call, and a second read doesn't reuse it.
  EXPECT_NE(second, out[0]);  // every read hands out new copies

  const ZEMUCHAR* wide[1] = {nullptr};
  const ZEMARRAYVALUE readWide = run(ZEMARRAYVALUE_TYPE_USTRING, 0, 1, wide);
  ASSERT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &readWide, nullptr), 1);
  // Building the string from the pointer alone relies on the UTF-16 copy being terminated.
  EXPECT_EQ(std::u16string(wide[0]), u"x");
}

TEST(ArrayValues, ByteBlocks) {
  const Closer message(threeElements());
  // The hex format maps bytes to text and back: the two bytes 01 02 appear in the element as
  // "0102".
  const ZEMFLDOPT hex = fieldOpt(2, 0, ZEMFLDOPT_FORMAT_HEX);
  const void* blocks[2] = {"\x01\x02", "\xFF"};
  uint32_t lengths[2] = {2, 1};
  ZEMARRAYVALUE write = run(ZEMARRAYVALUE_TYPE_BINARY, 0, 2, blocks);
  // The lengths are still missing here, and a binary write has no other way to know how many bytes
  // to take.
  EXPECT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &write, nullptr), 0);
  EXPECT_EQ(lastDetail(), "The ValueLength field in the ZEMARRAYVALUE structure is NULL.");
  write.ValueLength = lengths;
  const void* nullBlock[1] = {nullptr};
  // The nonzero length matters: a null block of length 0 would be accepted as zero bytes.
  uint32_t nullLength[1] = {4};
  ZEMARRAYVALUE refused = run(ZEMARRAYVALUE_TYPE_BINARY, 0, 1, nullBlock);
  refused.ValueLength = nullLength;
  EXPECT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &refused, nullptr), 0);
  EXPECT_EQ(lastDetail(), "value->Value.BinaryValue[0] is NULL");
  // Each element through the hexadecimal view of its text.
  for (uint32_t k = 0; k < 2; ++k) {
    ZEMHANDLE element = nullptr;
    ASSERT_EQ(zemGetField(message.get(), "r", static_cast<int32_t>(k), nullptr, nullptr, &element),
              1);
    // Fills the elements one at a time through zemSetBinary, so the array read below is tested
    // against data the array write didn't produce.
    ASSERT_EQ(zemSetBinary(element, nullptr, blocks[k], lengths[k], &hex, nullptr), 1);
  }
  EXPECT_EQ(getString(message.get(), "r[0]"), "0102");
  const void* out[2] = {nullptr, nullptr};
  uint32_t outLengths[2] = {0, 0};
  ZEMARRAYVALUE read = run(ZEMARRAYVALUE_TYPE_BINARY, 0, 2, out);
  // Reading bytes requires the lengths array too, as the caller couldn't tell where a block ends.
  EXPECT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &read, nullptr), 0);
  EXPECT_EQ(lastDetail(), "The ValueLength field in the ZEMARRAYVALUE structure is NULL.");
  read.ValueLength = outLengths;
  ASSERT_EQ(zemGetArrayValue(message.get(), "r", &hex, &read, nullptr), 1) << lastDetail();
  ASSERT_EQ(outLengths[0], 2u);
  EXPECT_EQ(std::memcmp(out[0], "\x01\x02", 2), 0);
  ASSERT_EQ(outLengths[1], 1u);
  EXPECT_EQ(std::memcmp(out[1], "\xFF", 1), 0);
  // Written through the same view.
  ASSERT_EQ(zemSetArrayValue(message.get(), "r", &hex, &write, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "r[1]"), "FF");
  const void* again[1] = {nullptr};
  uint32_t againLength[1] = {0};
  ZEMARRAYVALUE second = run(ZEMARRAYVALUE_TYPE_BINARY, 0, 1, again);
  second.ValueLength = againLength;
  ASSERT_EQ(zemGetArrayValue(message.get(), "r", &hex, &second, nullptr), 1);
  // The blocks of the earlier read are still held, so the new ones lie at other addresses.
  EXPECT_NE(again[0], out[0]);  // a new array of blocks per read
}

TEST(ArrayValues, RecordsAndRefusals) {
  const Closer message(threeElements());
  ZEMDATE dates[2];
  std::memset(dates, 0, sizeof dates);
  for (ZEMDATE& d : dates) {
    d.Signature = ZEMDATE_SIGNATURE;
    d.Version = 2;
    d.Status = ZEMDATE_DATE;
    d.Year = 2020;
    d.Month = 1;
    d.Day = 31;
  }
  // Only the second date is invalid. That element 0 keeps "1" shows that the whole run is
  // converted before the first write.
  dates[1].Status = 12;
  const ZEMARRAYVALUE bad = run(ZEMARRAYVALUE_TYPE_DATE, 0, 2, dates);
  EXPECT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &bad, nullptr), 0);
  EXPECT_EQ(lastDetail(), "The ZEMDATE structure has an invalid Status value.");
  EXPECT_EQ(getString(message.get(), "r[0]"), "1");  // nothing written
  // The record named bad points at this array, so correcting the entry makes the same record
  // valid.
  dates[1].Status = ZEMDATE_GYEAR;
  ASSERT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &bad, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "r[0]"), "2020-01-31");
  // With a year status the month and day in the record are ignored: "2020", not "2020-01-31".
  EXPECT_EQ(getString(message.get(), "r[1]"), "2020");
  ZEMDATE out[1];
  std::memset(out, 0, sizeof out);
  // The version of an output record is set by the caller and may differ from the 2 used for
  // writing.
  out[0].Version = 1;
  const ZEMARRAYVALUE read = run(ZEMARRAYVALUE_TYPE_DATE, 0, 1, out);
  ASSERT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &read, nullptr), 1) << lastDetail();
  EXPECT_EQ(out[0].Status, ZEMDATE_DATE);
  EXPECT_EQ(out[0].Day, 31);

  int32_t values[1] = {0};
  struct Case {
    const char* name;
    ZEMARRAYVALUE record;
    uint32_t code;
    const char* detail;
  };
  // Types 0 and 15 lie just outside the accepted range 1 to 14. The counter case also passes null
  // values, which shows that the count is checked before the Value array, and the last case needs
  // a sum wider than 32 bits to be caught.
  const Case cases[] = {
      {"counter 0", run(ZEMARRAYVALUE_TYPE_LONG, 0, 0, nullptr), 20410, "Counter is 0."},
      {"type 0", run(0, 0, 1, values), 20411,
       "The ZEMARRAYVALUE structure has an invalid ValueType value. (=0)"},
      {"type 15", run(15, 0, 1, values), 20411,
       "The ZEMARRAYVALUE structure has an invalid ValueType value. (=15)"},
      {"past the last index", run(ZEMARRAYVALUE_TYPE_LONG, 0xFFFFFFFFu, 2, values), 20203,
       "Index and Counter pass the largest array index."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zemGetArrayValue(message.get(), "r", nullptr, &c.record, nullptr), 0) << c.name;
    EXPECT_EQ(lastCode(), c.code) << c.name;
    EXPECT_EQ(lastDetail(), c.detail) << c.name;
  }
  const ZEMARRAYVALUE type15 = run(15, 0, 1, values);
  EXPECT_EQ(zemSetArrayValue(message.get(), "r", nullptr, &type15, nullptr), 0);
  // Unlike the read, the write reports a bad type without the number in parentheses.
  EXPECT_EQ(lastDetail(), "The ZEMARRAYVALUE structure has an invalid ValueType value.");
  // A flag that isn't on the function's allowed list is refused even though the run itself is
  // valid.
  const ZEMFLDOPT micro = fieldOpt(3, ZEMFLDOPT_MICROSECONDS);
  const ZEMARRAYVALUE good = run(ZEMARRAYVALUE_TYPE_LONG, 0, 1, values);
  EXPECT_EQ(zemGetArrayValue(message.get(), "r", &micro, &good, nullptr), 0);
  EXPECT_EQ(lastCode(), 20402u);
  // A null record is refused by the record check, before its Counter or Index is read.
  EXPECT_EQ(zemGetArrayValue(message.get(), "r", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastCode(), 20407u);
  EXPECT_EQ(lastDetail(), "Pointer is NULL.");
}

}  // namespace
