// Every function with a null, a closed and a made-up handle, and every
// record with a bad signature and a bad version: refused with the API's
// error, under the sanitizers, without the pointers ever being read.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/hf_test.h"

namespace {

using zemhf_test::lastCode;
using zemhf_test::lastDetail;
using zemhf_test::parseXml;

using HandleCall = std::function<int(ZEMHANDLE)>;

// The name labels failures. messageOnly decides which of two texts is expected and also picks the
// rows for the test with a live field handle.
struct HandleCase {
  const char* name;
  bool messageOnly;  // refuses field handles too
  HandleCall call;
};

// Builds one call per API function with all arguments good except the handle, which the test
// supplies. The variables are static because the calls run after this function has returned, and
// being static they need no capture. Each call of this function fills the records again, so
// changes made through one list do not reach the next.
std::vector<HandleCase> handleCases() {
  static int32_t i32;
  static uint32_t u32;
  static ZEMINT64 i64;
  static ZEMUINT64 u64;
  static double d;
  static const char* text;
  static const ZEMUCHAR* wide;
  static const void* bytes;
  static ZEMHANDLE out;
  static ZEMDATE date;
  static ZEMQNAME qname;
  static ZEMDURATION duration;
  static ZEMFIELDINFO info;
  static ZEMMSGINFO msgInfo;
  static char storage[64];
  static int32_t values[1];
  // The signature and version are good in this and the following records, so that a refusal can
  // only come from the handle and not from a record check.
  date = ZEMDATE{ZEMDATE_SIGNATURE, 2, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0}, 0, 0, 0};
  std::memset(&qname, 0, sizeof qname);
  qname.Signature = ZEMQNAME_SIGNATURE;
  qname.Version = 1;
  qname.Name = "n";
  qname.NameLen = -1;
  duration = ZEMDURATION{ZEMDURATION_SIGNATURE, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  std::memset(&info, 0, sizeof info);
  info.Signature = ZEMFIELDINFO_SIGNATURE;
  info.Version = 3;
  std::memset(&msgInfo, 0, sizeof msgInfo);
  msgInfo.Signature = ZEMMSGINFO_SIGNATURE;
  msgInfo.Version = 1;
  static ZEMARRAYVALUE array;
  std::memset(&array, 0, sizeof array);
  array.Signature = ZEMARRAYVALUE_SIGNATURE;
  array.Version = 1;
  // Type, count and storage agree: one long, and values has one element. A call that got past the
  // handle would still stay inside the array.
  array.ValueType = ZEMARRAYVALUE_TYPE_LONG;
  array.Counter = 1;
  array.Value.LongValue = values;
  // Each lambda gets its handle by value. The zemCloseHandle row thus passes the address of its
  // own copy, and the test's variable survives for the rows that follow. The zemSetField row uses
  // the same handle as target and as source, so it cannot tell which one was refused.
  return {
      {"zemExtractMessageData", true,
       [](ZEMHANDLE h) {
         ZEMBUFFER buffer = zemhf_test::buffer(storage, sizeof storage, ZEMBUFFER_OWNER_USER);
         return zemExtractMessageData(h, nullptr, &buffer, nullptr);
       }},
      {"zemCloseHandle", false, [](ZEMHANDLE h) { return zemCloseHandle(&h, nullptr, nullptr); }},
      {"zemIsEmpty", false, [](ZEMHANDLE h) { return zemIsEmpty(h, "a", &i32, nullptr, nullptr); }},
      {"zemGetLong", false, [](ZEMHANDLE h) { return zemGetLong(h, "a", &i32, nullptr, nullptr); }},
      {"zemGetULong", false,
       [](ZEMHANDLE h) { return zemGetULong(h, "a", &u32, nullptr, nullptr); }},
      {"zemGetInt64", false,
       [](ZEMHANDLE h) { return zemGetInt64(h, "a", &i64, nullptr, nullptr); }},
      {"zemGetUInt64", false,
       [](ZEMHANDLE h) { return zemGetUInt64(h, "a", &u64, nullptr, nullptr); }},
      {"zemGetDouble", false,
       [](ZEMHANDLE h) { return zemGetDouble(h, "a", &d, nullptr, nullptr); }},
      {"zemSetLong", false, [](ZEMHANDLE h) { return zemSetLong(h, "a", 1, nullptr, nullptr); }},
      {"zemSetUInt64", false,
       [](ZEMHANDLE h) { return zemSetUInt64(h, "a", 1, nullptr, nullptr); }},
      {"zemSetDouble", false,
       [](ZEMHANDLE h) { return zemSetDouble(h, "a", 1, nullptr, nullptr); }},
      {"zemSetBool", false, [](ZEMHANDLE h) { return zemSetBool(h, "a", 1, nullptr, nullptr); }},
      {"zemGetBool", false, [](ZEMHANDLE h) { return zemGetBool(h, "a", &i32, nullptr, nullptr); }},
      {"zemGetField", false,
       [](ZEMHANDLE h) { return zemGetField(h, "a", -1, nullptr, nullptr, &out); }},
      {"zemDeleteField", false,
       [](ZEMHANDLE h) { return zemDeleteField(h, "a", nullptr, nullptr); }},
      {"zemDeclareNs", false,
       [](ZEMHANDLE h) { return zemDeclareNs(h, nullptr, nullptr, "p", -1, "urn:p", -1); }},
      {"zemGetFieldInfo", false,
       [](ZEMHANDLE h) { return zemGetFieldInfo(h, nullptr, -1, nullptr, &info); }},
      {"zemGetMessageInfo", true,
       [](ZEMHANDLE h) { return zemGetMessageInfo(h, nullptr, &msgInfo); }},
      {"zemCopyMessage", true, [](ZEMHANDLE h) { return zemCopyMessage(h, &out); }},
      {"zemGetString", false,
       [](ZEMHANDLE h) { return zemGetString(h, "a", &text, &u32, nullptr, nullptr); }},
      {"zemGetUString", false,
       [](ZEMHANDLE h) { return zemGetUString(h, "a", &wide, &u32, nullptr, nullptr); }},
      {"zemGetBinary", false,
       [](ZEMHANDLE h) { return zemGetBinary(h, "a", &bytes, &u32, nullptr, nullptr); }},
      {"zemSetString", false,
       [](ZEMHANDLE h) { return zemSetString(h, "a", "x", -1, nullptr, nullptr); }},
      {"zemSetUString", false,
       [](ZEMHANDLE h) { return zemSetUString(h, "a", u"x", -1, nullptr, nullptr); }},
      {"zemSetBinary", false,
       [](ZEMHANDLE h) { return zemSetBinary(h, "a", "x", 1, nullptr, nullptr); }},
      {"zemSetField (target)", false,
       [](ZEMHANDLE h) { return zemSetField(h, "a", h, nullptr, nullptr); }},
      {"zemGetArrayLength", false,
       [](ZEMHANDLE h) { return zemGetArrayLength(h, "a", &u32, nullptr, nullptr); }},
      {"zemSetArrayLength", false,
       [](ZEMHANDLE h) { return zemSetArrayLength(h, "a", 2, nullptr, nullptr); }},
      {"zemSetArrayValue", false,
       [](ZEMHANDLE h) { return zemSetArrayValue(h, "a", nullptr, &array, nullptr); }},
      {"zemGetArrayValue", false,
       [](ZEMHANDLE h) { return zemGetArrayValue(h, "a", nullptr, &array, nullptr); }},
      {"zemGetDate", false,
       [](ZEMHANDLE h) { return zemGetDate(h, "a", &date, nullptr, nullptr); }},
      {"zemSetDate", false,
       [](ZEMHANDLE h) { return zemSetDate(h, "a", &date, nullptr, nullptr); }},
      {"zemGetQName", false,
       [](ZEMHANDLE h) { return zemGetQName(h, "a", &qname, nullptr, nullptr); }},
      {"zemSetQName", false,
       [](ZEMHANDLE h) { return zemSetQName(h, "a", &qname, nullptr, nullptr); }},
      {"zemGetDuration", false,
       [](ZEMHANDLE h) { return zemGetDuration(h, "a", &duration, nullptr, nullptr); }},
      {"zemSetDuration", false,
       [](ZEMHANDLE h) { return zemSetDuration(h, "a", &duration, nullptr, nullptr); }},
  };
}

// Null, closed and made-up handles share the code 20401 and differ only in the text. lastCode and
// lastDetail each fetch the thread's last error anew, so no other API call may come between the
// call under test and these lines.
void expectRefused(const HandleCase& c, ZEMHANDLE handle, const std::string& kind,
                   const char* fieldText, const char* messageText) {
  EXPECT_EQ(c.call(handle), 0) << c.name << " " << kind;
  EXPECT_EQ(lastCode(), 20401u) << c.name << " " << kind;
  EXPECT_EQ(lastDetail(), c.messageOnly ? messageText : fieldText) << c.name << " " << kind;
}

TEST(Misuse, NullClosedAndMadeUpHandles) {
  // The document has a field "a", the name the calls use. If a closed handle were still accepted,
  // a call would not fail merely because the field is missing.
  ZEMHANDLE closed = parseXml("<a><a>1</a></a>");
  ASSERT_NE(closed, nullptr);
  // zemCloseHandle sets the variable it is given to null. Closing through a second variable keeps
  // the old address in closed for the calls below.
  ZEMHANDLE variable = closed;
  ASSERT_EQ(zemCloseHandle(&variable, nullptr, nullptr), 1);
  // Addresses that were never handed out; none of them may be read.
  int local = 0;
  // A readable stack address, a very low one and one near the top of the address space. The last
  // is all ones less 7, so it ends in hexadecimal 8 and is a multiple of eight: bad alignment
  // alone cannot be the reason for its refusal.
  const ZEMHANDLE madeUp[] = {reinterpret_cast<ZEMHANDLE>(&local),
                              reinterpret_cast<ZEMHANDLE>(static_cast<uintptr_t>(0x10)),
                              reinterpret_cast<ZEMHANDLE>(~static_cast<uintptr_t>(0) - 7)};
  // Every function is called five times: with null, with the closed handle and with three made-up
  // ones. No new message is parsed in this loop, as a new handle might get the closed one's
  // address and make it valid again.
  for (const HandleCase& c : handleCases()) {
    expectRefused(c, nullptr, "null", "Field handle is NULL.", "Message handle is NULL.");
    expectRefused(c, closed, "closed", "Invalid field handle.", "Invalid message handle.");
    for (const ZEMHANDLE h : madeUp)
      expectRefused(c, h, "made up", "Invalid field handle.", "Invalid message handle.");
  }
}

// A byte block a read handed out stays the handle's: given back in a
// record as library storage, it is refused by every call that would free
// it, and the handle still reads and frees it itself.
TEST(Misuse, ABlockKeptByAHandleIsNotTheCallersToFree) {
  // Closer closes the message at the end of the test, also when an ASSERT leaves early.
  const zemhf_test::Closer message(parseXml("<a><b>x</b></a>"));
  // The XML has no "c", so this call creates it. The value has a NUL in the middle, which is why
  // its length 3 is given explicitly here and in the comparison at the end.
  ASSERT_EQ(zemSetBinary(message.get(), "c", "x\0y", 3, nullptr, nullptr), 1) << lastDetail();
  const std::vector<std::pair<const char*, std::function<int(ZEMBUFFER&)>>> frees = {
      {"zemFreeBuffer", [](ZEMBUFFER& r) { return zemFreeBuffer(&r, nullptr, nullptr); }},
      {"zemExtractMessageData",
       [&](ZEMBUFFER& r) { return zemExtractMessageData(message.get(), nullptr, &r, nullptr); }},
  };
  // The block is read again in each round, so the second call does not depend on what the first
  // left behind.
  for (const auto& [name, call] : frees) {
    const void* bytes = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(zemGetBinary(message.get(), "c", &bytes, &length, nullptr, nullptr), 1)
        << lastDetail();
    // The cast only fits the pointer to the record's non-const member. The owner is the false
    // claim under test: it says library storage for a block that belongs to the handle.
    ZEMBUFFER record = zemhf_test::buffer(static_cast<char*>(const_cast<void*>(bytes)), length,
                                          ZEMBUFFER_OWNER_LIBRARY);
    record.DataLength = length;
    EXPECT_EQ(call(record), 0) << name;
    EXPECT_EQ(lastCode(), 20404u) << name;
    EXPECT_EQ(lastDetail(), "Invalid pointer value.") << name;
    // A refused call must leave the pointer in the record, so that the caller still knows what it
    // passed.
    EXPECT_EQ(record.Buffer, bytes) << name;
  }
  // Written-out storage is the caller's until freed, and then no more.
  ZEMBUFFER written = zemhf_test::buffer(nullptr, 0, ZEMBUFFER_OWNER_USER);
  ZEMEXTOPT opt{};
  opt.Signature = ZEMEXTOPT_SIGNATURE;
  opt.Version = 1;
  // The record starts without storage and with the user as owner. AUTO_ALLOC lets the call
  // allocate, and it then changes Owner to the library, which the free below needs.
  opt.Options = ZEMEXTOPT_AUTO_ALLOC;
  ASSERT_EQ(zemExtractMessageData(message.get(), &opt, &written, nullptr), 1) << lastDetail();
  ASSERT_EQ(written.Owner, static_cast<uint32_t>(ZEMBUFFER_OWNER_LIBRARY));
  // zemFreeBuffer clears the pointer in the record it is given. The copy keeps the address, so the
  // second free offers storage that is already gone and must be refused, not freed twice.
  ZEMBUFFER copy = written;
  EXPECT_EQ(zemFreeBuffer(&written, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(zemFreeBuffer(&copy, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid pointer value.");
  // After the refused calls both fields still read as before: "b" from the XML and the three bytes
  // of "c".
  EXPECT_EQ(zemhf_test::getString(message.get(), "b"), "x");
  const void* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(zemGetBinary(message.get(), "c", &bytes, &length, nullptr, nullptr), 1);
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), length), std::string("x\0y", 3));
}

// Here the handle is live and valid, only of the wrong kind. The three functions marked
// messageOnly answer with the text they also use for a closed handle.
TEST(Misuse, FieldHandlesWhereMessagesAreAsked) {
  const zemhf_test::Closer message(parseXml("<a><b>1</b></a>"));
  ZEMHANDLE field = nullptr;
  ASSERT_EQ(zemGetField(message.get(), "b", -1, nullptr, nullptr, &field), 1);
  for (const HandleCase& c : handleCases()) {
    if (!c.messageOnly) continue;
    EXPECT_EQ(c.call(field), 0) << c.name;
    EXPECT_EQ(lastDetail(), "Invalid message handle.") << c.name;
  }
}

// The target is good and only the source is made up, which the table's zemSetField row, with one
// handle in both places, cannot show.
TEST(Misuse, ASecondHandleOfTheSetFieldCall) {
  const zemhf_test::Closer message(parseXml("<a><b>1</b></a>"));
  int local = 0;
  EXPECT_EQ(zemSetField(message.get(), "b", reinterpret_cast<ZEMHANDLE>(&local), nullptr, nullptr),
            0);
  EXPECT_EQ(lastDetail(), "Invalid field handle.");
}

// One call serves both faults: it builds its record from the signature and version it is given.
// signature is the right value, from which the test derives a wrong one; badVersion lies outside
// the range the record accepts.
struct RecordCase {
  const char* name;
  uint32_t code;
  std::function<int(uint32_t signature, uint32_t version)> call;
  uint32_t signature;
  uint32_t badVersion;
};

// The message is open and has the field "b" that the calls name, so the record is what each call
// has to refuse.
TEST(Misuse, RecordsWithBadSignaturesAndVersions) {
  const zemhf_test::Closer message(parseXml("<a><b>1</b></a>"));
  const ZEMHANDLE h = message.get();
  int32_t value = 0;
  const RecordCase cases[] = {
      {"ZEMFLDOPT", 20402,
       [&](uint32_t s, uint32_t v) {
         const ZEMFLDOPT opt{s, v, 0, 0, 0};
         return zemGetLong(h, "b", &value, &opt, nullptr);
       },
       ZEMFLDOPT_SIGNATURE, 4},
      {"ZEMMSGOPT", 20402,
       [&](uint32_t s, uint32_t v) {
         ZEMMSGOPT opt = zemhf_test::msgOpt(v, ZEMMSGOPT_STANDALONE);
         // msgOpt has already put in the right signature; it is replaced by the one under test.
         opt.Signature = s;
         ZEMHANDLE out = nullptr;
         return zemParseMessage(nullptr, "<a/>", 4, &opt, nullptr, &out);
       },
       ZEMMSGOPT_SIGNATURE, 4},
      {"ZEMEXTOPT", 20402,
       [&](uint32_t s, uint32_t v) {
         const ZEMEXTOPT opt{s, v, 0, {}, {0, 0}};
         ZEMBUFFER buffer = zemhf_test::buffer(nullptr, 0, ZEMBUFFER_OWNER_LIBRARY);
         return zemExtractMessageData(h, &opt, &buffer, nullptr);
       },
       ZEMEXTOPT_SIGNATURE, 3},
      {"ZEMINITOPT", 20402,
       [&](uint32_t s, uint32_t v) {
         // Options is 0 here, so only the signature or the version can be at fault.
         const ZEMINITOPT opt{s, v, 0};
         return zemInitialize(&opt, nullptr);
       },
       ZEMINITOPT_SIGNATURE, 2},
      {"ZEMBUFFER", 20404,
       [&](uint32_t s, uint32_t v) {
         ZEMBUFFER buffer = zemhf_test::buffer(nullptr, 0, ZEMBUFFER_OWNER_LIBRARY);
         buffer.Signature = s;
         buffer.Version = v;
         return zemFreeBuffer(&buffer, nullptr, nullptr);
       },
       ZEMBUFFER_SIGNATURE, 3},
      {"ZEMFIELDINFO", 20408,
       [&](uint32_t s, uint32_t v) {
         ZEMFIELDINFO info{};
         info.Signature = s;
         info.Version = v;
         return zemGetFieldInfo(h, nullptr, -1, nullptr, &info);
       },
       ZEMFIELDINFO_SIGNATURE, 4},
      {"ZEMMSGINFO", 20409,
       [&](uint32_t s, uint32_t v) {
         ZEMMSGINFO info{};
         info.Signature = s;
         info.Version = v;
         return zemGetMessageInfo(h, nullptr, &info);
       },
       ZEMMSGINFO_SIGNATURE, 2},
      {"ZEMARRAYVALUE", 20407,
       [&](uint32_t s, uint32_t v) {
         ZEMARRAYVALUE array{};
         array.Signature = s;
         array.Version = v;
         return zemGetArrayValue(h, "b", nullptr, &array, nullptr);
       },
       ZEMARRAYVALUE_SIGNATURE, 2},
      {"ZEMDATE", 20210,
       [&](uint32_t s, uint32_t v) {
         ZEMDATE date{};
         date.Signature = s;
         date.Version = v;
         return zemSetDate(h, "b", &date, nullptr, nullptr);
       },
       ZEMDATE_SIGNATURE, 3},
      {"ZEMQNAME", 20218,
       [&](uint32_t s, uint32_t v) {
         ZEMQNAME qname{};
         qname.Signature = s;
         qname.Version = v;
         return zemGetQName(h, "b", &qname, nullptr, nullptr);
       },
       ZEMQNAME_SIGNATURE, 2},
      {"ZEMDURATION", 20217,
       [&](uint32_t s, uint32_t v) {
         // This record's bad version is 0, below its range, while the other rows go one above
         // their highest version.
         ZEMDURATION duration{};
         duration.Signature = s;
         duration.Version = v;
         return zemGetDuration(h, "b", &duration, nullptr, nullptr);
       },
       ZEMDURATION_SIGNATURE, 0},
  };
  // Each thread is joined before the next round, so the captured message and value are used by one
  // thread at a time. The last error belongs to a thread, so the codes and texts must be read
  // inside the lambda that made the calls.
  for (const RecordCase& c : cases) {
    // On a fresh thread, so that zemInitialize meets an uninitialised one.
    std::thread([&] {
      // The exclusive or changes one bit in each byte of the signature: 0x454D4552 would become
      // 0x656D6572. Version 1 is valid for every record here, which leaves the signature as the
      // only fault.
      EXPECT_EQ(c.call(c.signature ^ 0x20202020u, 1), 0) << c.name;
      EXPECT_EQ(lastCode(), c.code) << c.name;
      // The first letter is left out so that both "Signature" and "signature" match.
      EXPECT_NE(lastDetail().find("ignature"), std::string::npos) << c.name << lastDetail();
      EXPECT_EQ(c.call(c.signature, c.badVersion), 0) << c.name;
      EXPECT_EQ(lastCode(), c.code) << c.name;
      // A buffer record names a bad version as a bad signature.
      const char* fragment = c.code == 20404 ? "ignature" : "ersion";
      EXPECT_NE(lastDetail().find(fragment), std::string::npos) << c.name << lastDetail();
    }).join();
  }
}

// Each call has a second fault besides the non-null reserved argument, such as a null handle or
// record. The code 20312 instead of 20401 or a record's code proves which check runs first.
TEST(Misuse, ReservedArgumentsComeFirst) {
  int reserved = 0;
  ZEMHANDLE out = nullptr;
  EXPECT_EQ(zemGetField(nullptr, nullptr, -1, nullptr, &reserved, nullptr), 0);
  EXPECT_EQ(lastCode(), 20312u);
  EXPECT_EQ(zemCloseHandle(&out, &reserved, nullptr), 0);
  EXPECT_EQ(lastCode(), 20312u);
  EXPECT_EQ(zemFreeBuffer(nullptr, nullptr, &reserved), 0);
  EXPECT_EQ(lastCode(), 20312u);
  EXPECT_EQ(zemGetArrayValue(nullptr, nullptr, nullptr, nullptr, &reserved), 0);
  EXPECT_EQ(lastCode(), 20312u);
}

// Handles move between threads; the registry serves all of them.
TEST(Misuse, HandlesOfOneThreadAreRefusedOnceAnotherClosedThem) {
  ZEMHANDLE message = parseXml("<a><b>1</b></a>");
  ASSERT_NE(message, nullptr);
  // The other thread's close sets message to null, so the old address is kept here.
  const ZEMHANDLE copy = message;
  // The handle was made on the test's thread and is read and closed on this one. The join makes
  // sure that the close is over before the call below.
  std::thread([&] {
    EXPECT_EQ(zemhf_test::getString(copy, "b"), "1");
    EXPECT_EQ(zemCloseHandle(&message, nullptr, nullptr), 1);
  }).join();
  int32_t value = 0;
  EXPECT_EQ(zemGetLong(copy, "b", &value, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid field handle.");
}

// The registry under load: handles made and closed on one thread while
// another offers made-up ones; each thread sees only its own results.
TEST(Misuse, ARacingThreadOfMadeUpHandles) {
  std::atomic<bool> done{false};
  // The checks in this thread are EXPECT and not ASSERT for a reason: an ASSERT would leave the
  // lambda before done is set, and the loop below would run forever.
  std::thread maker([&] {
    for (int i = 0; i < 200; ++i) {
      ZEMHANDLE message = parseXml("<a><b>1</b></a>");
      int32_t value = 0;
      EXPECT_EQ(zemGetLong(message, "b", &value, nullptr, nullptr), 1);
      EXPECT_EQ(value, 1);
      EXPECT_EQ(zemCloseHandle(&message, nullptr, nullptr), 1);
    }
    // Set only after the last close, so the other thread keeps calling as long as handles are made
    // and closed.
    done = true;
  });
  int local = 0;
  int32_t value = 0;
  // The condition comes last so that at least one made-up handle is offered even if the maker has
  // finished before this loop starts.
  do {
    EXPECT_EQ(zemGetLong(reinterpret_cast<ZEMHANDLE>(&local), "b", &value, nullptr, nullptr), 0);
    // The maker's calls succeed in the meantime, but on their own thread, so they must not replace
    // the error this thread has just received.
    EXPECT_EQ(lastCode(), 20401u);
  } while (!done);
  // Needed before the end of the scope: destroying a thread that can still be joined ends the
  // program, and the maker uses done by reference.
  maker.join();
}

}  // namespace
