// The shared table of LDIF record cases through the file store; the same
// table runs against the flat file in pylldci.
#include <string>

#include "ldif_record_cases.h"
#include "store_fixture.h"
#include "tevcpp/entry.h"

namespace {

TEST_F(StoreTest, ReadsTheSharedLdifRecordCases) {
  const auto cases = ldif_record_cases::cases();
  ASSERT_FALSE(cases.empty());
  for (const ldif_record_cases::Case& c : cases) {
    forgetStore();
    DConnection connection;
    DException* error = nullptr;
    connection.connect(url(write("records.ldif", c.ldif)).c_str(), 0, &error);
    EXPECT_EQ(error == nullptr, c.loads) << c;
    EXPECT_EQ(FFStore::instance().loaded(), c.loads) << c;
    if (error != nullptr) connection.deleteObject(error);
    for (const ldif_record_cases::Expect& expect : c.expects) {
      DException* failure = nullptr;
      DEntry* entry = connection.read(expect.dn.c_str(), &failure);
      if (entry == nullptr) {
        ADD_FAILURE() << c << ": no entry " << expect.dn;
        connection.deleteObject(failure);
        continue;
      }
      EXPECT_EQ(firstText(connection, entry, expect.attribute.c_str()), expect.value) << c;
      connection.deleteObject(entry);
    }
  }
}

}  // namespace
