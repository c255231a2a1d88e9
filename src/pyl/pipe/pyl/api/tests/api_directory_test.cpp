// The directory calls: access, connection calls and the item buffer.
#include <cstring>
#include <string>
#include <vector>

#include "api/tests/api_fixture.h"
#include "api/tests/query_reader.h"
#include "core/connection.h"
#include "pylxtra/pyl_error_codes.h"
#include "test_exits/fixture_directory.h"

namespace pyl::test {
namespace {

// Runs the directory exports through a real client where a handle is needed, and on plain byte
// buffers where it is not. Each refusal is told apart by the position or text in the thread's last
// error, so that must be read before another call replaces it. The item tests also fix the byte
// layout: the used length at offset 20, the DN length at 24, the DN from 28, then the entries.
class ApiDirectoryTest : public ApiTest {};

TEST_F(ApiDirectoryTest, AccessIsDefinedOnce) {
  PYLDIRACCESSOPT_1 access{PYLDIRACCESSOPT_SIGNATURE, 0, 0, "diruser", "secret"};
  // This holds only while no earlier test of the process has set a different pair: the call takes
  // no handle, so the pair belongs to no connection that could be closed.
  ASSERT_EQ(pylDirSetAccess(&access), 1) << lastError().text;
  access.Version = 1;
  EXPECT_EQ(pylDirSetAccess(&access), 1) << "the same pair again";
  PYLDIRACCESSOPT_1 other{PYLDIRACCESSOPT_SIGNATURE, 1, 0, "diruser", "other"};
  EXPECT_EQ(pylDirSetAccess(&other), 0);
  const LastError error = lastError();
  EXPECT_EQ(error.returnCode, 150u);
  EXPECT_EQ(error.position, 4);
  EXPECT_EQ(error.text, "Cannot redefine access");
  // The user matches the stored one, yet the refusal is the incomplete pair's and not the
  // redefinition's.
  PYLDIRACCESSOPT_1 half{PYLDIRACCESSOPT_SIGNATURE, 1, 0, "diruser", nullptr};
  EXPECT_EQ(pylDirSetAccess(&half), 0);
  EXPECT_EQ(lastError().text, "Either specify both Id and password or neither");
  EXPECT_EQ(pylDirSetAccess(nullptr), 0);
  EXPECT_EQ(lastError().position, 1);
}

TEST_F(ApiDirectoryTest, ConnectionCallsCheckTheirRecords) {
  HPYL client = openClient();
  track(client);
  PYLDIRSEARCHREQ_1 request{PYLDIRSEARCHREQ_SIGNATURE, 1, 0, nullptr, 0, nullptr};
  PYLDIRSEARCHRES_1 result{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0};
  EXPECT_EQ(pylDirLookUp(client, &request, &result), 0);
  EXPECT_EQ(lastError().position, 1);
  // Filling in the name moves the refusal from position 1 to position 4, so the name is checked
  // before whatever else this request still lacks.
  request.SearchName = "cn=x";
  EXPECT_EQ(pylDirLookUp(client, &request, &result), 0);
  EXPECT_EQ(lastError().position, 4);
  EXPECT_EQ(pylDirGetModCount(client, nullptr), 0);
  EXPECT_EQ(lastError().text, "Modcount pointer is NULL");
  uint32_t count = 0;
  EXPECT_EQ(pylDirGetModCount(client, &count), 1) << lastError().text;
}

TEST_F(ApiDirectoryTest, DirectoryServiceSelection) {
  HPYL client = openClient();
  track(client);
  char queue[] = "SOMEQ   ";
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 2, "DIRSVC", 0};
  EXPECT_EQ(pylSPISetLdapService(client, &service, queue), 0);
  EXPECT_EQ(lastError().text, "Invalid Signature/Version or NULL Service structure");
  // From here the record is valid, so the next refusal can only come from the missing queue.
  service.Version = 1;
  EXPECT_EQ(pylSPISetLdapService(client, &service, nullptr), 0);
  EXPECT_EQ(lastError().position, 2);
  ASSERT_EQ(pylSPISetLdapService(client, &service, queue), 1) << lastError().text;
  const PylConnection* connection = resolveConnection(client);
  ASSERT_NE(connection, nullptr);
  ASSERT_NE(connection->exits.directoryNode, nullptr);
  // The cast holds only because SetUpTestSuite puts pyltestfixdir into PYLDIREXITS, overwriting
  // any value already there; with another directory exit the context would be of another type.
  const auto* directory = reinterpret_cast<const test_exits::FixtureDirectoryControl*>(
      connection->exits.directoryNode->ctl.HandleContext);
  EXPECT_STREQ(directory->lastService, "DIRSVC");
  EXPECT_STREQ(directory->lastServiceQueue, "SOMEQ") << "trailing blanks removed";
}

// The descriptor points at the vector's own bytes and copies nothing, so the vector must outlive
// it and must not be resized meanwhile.
PYLBUFFER descriptor(std::vector<uint8_t>& bytes) {
  return PYLBUFFER{0, static_cast<uint32_t>(bytes.size()), bytes.data()};
}

TEST_F(ApiDirectoryTest, ItemBuiltAndReadBack) {
  std::vector<uint8_t> bytes(200);
  PYLBUFFER item = descriptor(bytes);
  EXPECT_EQ(pylDirSetItemEx(&item, "cn", "x"), 0) << "the DN comes first";
  // A DN needs 28 bytes before it and one for its terminator. "cn=someone" has 10 characters, so
  // 28 + 10 + 1 = 39 bytes are the least; 38 is one short. The vector really has 200 bytes, so a
  // stray write would show up in the comparison below.
  item.BufLen = 29 + 9;
  EXPECT_EQ(pylDirSetDnEx(&item, "cn=someone"), 0);
  EXPECT_EQ(bytes, std::vector<uint8_t>(200, 0)) << "nothing written without room";
  item.BufLen = 29 + 10;
  ASSERT_EQ(pylDirSetDnEx(&item, "cn=someone"), 1);
  EXPECT_EQ(wordAt(bytes.data(), 20), 39u);
  item.BufLen = 200;
  ASSERT_EQ(pylDirSetItemEx(&item, "cn", "first"), 1);
  ASSERT_EQ(pylDirSetItemEx(&item, "sn", "family"), 1);
  ASSERT_EQ(pylDirSetItemEx(&item, "CN", "second"), 1);
  char* dn = nullptr;
  ASSERT_EQ(pylDirGetDnEx(&item, &dn), 1);
  EXPECT_STREQ(dn, "cn=someone");
  uint32_t count = 0;
  ASSERT_EQ(pylDirCountAttributesEx(&item, &count), 1);
  EXPECT_EQ(count, 3u);
  char* value = nullptr;
  // Names match whatever their case, and the index counts only the values of that name from 0:
  // "Cn" finds "first" at 0 and "second" at 1, and 2 is past the end.
  ASSERT_EQ(pylDirGetValueEx(&item, "Cn", 1, &value), 1);
  EXPECT_STREQ(value, "second");
  EXPECT_EQ(pylDirGetValueEx(&item, "cn", 2, &value), 0);
  char* name = nullptr;
  // Here the index runs over all entries in the order they were added, so 1 is "sn" and 3 is past
  // the last of three.
  ASSERT_EQ(pylDirGetAttributeAtEx(&item, 1, &name, &value), 1);
  EXPECT_STREQ(name, "sn");
  EXPECT_STREQ(value, "family");
  EXPECT_EQ(pylDirGetAttributeAtEx(&item, 3, &name, &value), 0);
}

// A used length that runs past the last entry leaves slack behind it; the
// next entry goes right behind the last, where the readers find it.
TEST_F(ApiDirectoryTest, EntryAppendedBehindTheLastWhateverTheSlack) {
  // The filler is not zero, so a reader that took slack bytes for an entry would read huge lengths
  // instead of an empty entry.
  std::vector<uint8_t> bytes(128, 'Z');
  PYLBUFFER item = descriptor(bytes);
  ASSERT_EQ(pylDirSetDnEx(&item, "o=x"), 1);
  ASSERT_EQ(pylDirSetItemEx(&item, "a", "b"), 1);
  const uint32_t used = wordAt(bytes.data(), 20);
  // Raises the stored used length by 7, low byte first. With "o=x" taking 32 bytes and the entry
  // a/b 12 more, used goes from 44 to 51 while the last entry still ends at 44.
  for (int i = 0; i < 4; ++i) bytes[20 + i] = static_cast<uint8_t>((used + 7) >> (8 * i));
  ASSERT_EQ(pylDirSetItemEx(&item, "cn", "next"), 1);
  uint32_t count = 0;
  ASSERT_EQ(pylDirCountAttributesEx(&item, &count), 1);
  EXPECT_EQ(count, 2u);
  char* name = nullptr;
  char* value = nullptr;
  ASSERT_EQ(pylDirGetAttributeAtEx(&item, 1, &name, &value), 1);
  EXPECT_STREQ(name, "cn");
  EXPECT_STREQ(value, "next");
  ASSERT_EQ(pylDirGetValueEx(&item, "CN", 0, &value), 1);
  EXPECT_STREQ(value, "next");
  // An entry counts two length words and two terminators, 10 bytes, besides its texts. From 51 the
  // count is rounded up to 52 and grows by 2 + 4 + 10 to 68, although the entry itself lies at 44
  // to 60.
  EXPECT_EQ(wordAt(bytes.data(), 20), ((used + 7 + 3) & ~3u) + 2 + 4 + 10)
      << "the used length grows as the item calls always counted it";
}

TEST_F(ApiDirectoryTest, LengthsRunningPastTheItemAreRefused) {
  std::vector<uint8_t> bytes(64);
  PYLBUFFER item = descriptor(bytes);
  ASSERT_EQ(pylDirSetDnEx(&item, "o=x"), 1);
  ASSERT_EQ(pylDirSetItemEx(&item, "a", "b"), 1);
  char* value = nullptr;
  char* name = nullptr;
  struct Damage {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  // The intact item has its DN end at 32, so the first entry's name length is at 32 and its value
  // length at 36. A value length of 40 would end the entry at 32 + 10 + 1 + 40 = 83, past the 64
  // bytes; 0xFFFFFFF0 would wrap a 32-bit sum back to a small offset.
  const Damage cases[] = {{"used length past the buffer", 20, 65},
                          {"DN length past the used length", 24, 1000},
                          {"name length past the end", 32, 0xFFFFFFF0u},
                          {"value length past the end", 36, 40}};
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.what);
    // Each case damages a fresh copy, so that exactly one length is wrong at a time.
    std::vector<uint8_t> copy = bytes;
    for (int i = 0; i < 4; ++i)
      copy[damage.offset + i] = static_cast<uint8_t>(damage.value >> (8 * i));
    PYLBUFFER damaged = descriptor(copy);
    EXPECT_EQ(pylDirGetAttributeAtEx(&damaged, 0, &name, &value), 0);
    EXPECT_EQ(pylDirGetValueEx(&damaged, "a", 0, &value), 0);
    EXPECT_EQ(pylDirSetItemEx(&damaged, "c", "d"), 0);
  }
  // 20 bytes stop just before the used length, so not even the fixed part can be read.
  PYLBUFFER cut{0, 20, bytes.data()};
  char* dn = nullptr;
  EXPECT_EQ(pylDirGetDnEx(&cut, &dn), 0);
  EXPECT_EQ(pylDirGetDnEx(nullptr, &dn), 0);
}

}  // namespace
}  // namespace pyl::test
