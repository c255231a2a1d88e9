// The shared table of LDIF record cases through the flat-file store; the
// same table runs against tevcpp's file store.
#include <gtest/gtest.h>
#include <strings.h>

#include <string>

#include "ldif_record_cases.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "store_test_support.h"

namespace {

using namespace pylldci_test;

std::string firstValue(const FFObject& object, const std::string& attribute) {
  for (const auto& [name, value] : valuesOf(object))
    if (strcasecmp(name.c_str(), attribute.c_str()) == 0) return value;
  return "(none)";
}

TEST(FlatFileCases, ReadsTheSharedLdifRecordCases) {
  const auto cases = ldif_record_cases::cases();
  ASSERT_FALSE(cases.empty());
  for (const ldif_record_cases::Case& c : cases) {
    TempFolder folder;
    auto store = loadStore(folder, c.ldif);
    EXPECT_EQ(store != nullptr, c.loads) << c;
    if (!store) continue;
    for (const ldif_record_cases::Expect& expect : c.expects) {
      const FFObject* object = store->FindObject(expect.dn.c_str());
      if (!object) {
        ADD_FAILURE() << c << ": no entry " << expect.dn;
        continue;
      }
      EXPECT_EQ(firstValue(*object, expect.attribute), expect.value) << c;
    }
  }
}

}  // namespace
