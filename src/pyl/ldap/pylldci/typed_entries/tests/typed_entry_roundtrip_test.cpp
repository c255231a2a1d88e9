// Every entry type: set, export, import, get; and import, export of the
// fixture LDIF text, which must come back whole, with the defaults the
// fixture names added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "entry_test_support.h"
#include "ldif_fixture.h"
#include "typed_entry_cases.h"

namespace {

using pylldci_test::Pairs;
using pylldci_test::RecordingConverter;
using pylldci_test::TypedEntryCase;

std::string lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char above 0x7F can produce.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Makes two attribute lists comparable whatever their order. Only names are lowered, since the
// case of values counts, and this must happen before sorting: {"CN","b"}, {"cn","a"} becomes
// {"cn","a"}, {"cn","b"}. Duplicates are kept.
Pairs normalised(Pairs pairs) {
  for (auto& [name, value] : pairs) name = lower(name);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// The result refers into records, so the caller's vector must outlive it.
const pylldci_test::LdifEntry& recordOf(const std::vector<pylldci_test::LdifEntry>& records,
                                        const char* objectClass) {
  auto found = std::find_if(records.begin(), records.end(),
                            [objectClass](const auto& e) { return e.objectClass == objectClass; });
  if (found == records.end())
    throw std::runtime_error(std::string("no fixture record for ") + objectClass);
  return *found;
}

// The fixture entry's attributes plus the defaults the fixture says an
// import stores for its absent members.
Pairs expectedExport(const Pairs& attributes, const Pairs& defaults) {
  // Nothing is merged: a default listed for an attribute the entry already has would be expected
  // twice.
  Pairs expected = attributes;
  expected.insert(expected.end(), defaults.begin(), defaults.end());
  return normalised(expected);
}

class TypedEntryRoundTrip : public testing::TestWithParam<TypedEntryCase> {};

TEST_P(TypedEntryRoundTrip, SettersSurviveExportAndImport) {
  const TypedEntryCase& c = GetParam();
  auto entry = pylMakeTypedEntry(c.type);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->schemaType(), c.type);
  ASSERT_TRUE(entry->setName("roundtrip"));
  c.fill(*entry);
  RecordingConverter out;
  entry->setConvert(nullptr, &out);
  ASSERT_TRUE(entry->attr_export(nullptr));

  auto copy = pylMakeTypedEntry(c.type);
  // The copy is fed only what the first entry wrote, so a member lost in export cannot pass the
  // check.
  RecordingConverter in(out.written);
  copy->setConvert(nullptr, &in);
  ASSERT_TRUE(copy->attr_import(nullptr));
  EXPECT_STREQ(copy->getName(), "roundtrip");
  c.check(*copy);
}

TEST_P(TypedEntryRoundTrip, FixtureTextComesBackWhole) {
  const TypedEntryCase& c = GetParam();
  const auto entries =
      pylldci_test::readLdifFixture(VELA_TEST_DATA_DIR "/typed_entries/tests/typed_entries.ldif");
  const auto defaults = pylldci_test::readLdifFixture(
      VELA_TEST_DATA_DIR "/typed_entries/tests/typed_entry_defaults.ldif");
  const pylldci_test::LdifEntry& fixture = recordOf(entries, c.objectClass);
  auto entry = pylMakeTypedEntry(c.type);
  RecordingConverter in(fixture.attributes);
  entry->setConvert(nullptr, &in);
  ASSERT_TRUE(entry->attr_import(nullptr));
  EXPECT_TRUE(entry->isValid());
  RecordingConverter out;
  // The same entry is exported again through a fresh converter, so out.written holds no input
  // pairs.
  entry->setConvert(nullptr, &out);
  ASSERT_TRUE(entry->attr_export(nullptr));
  // Order is ignored, but a missing, extra or repeated pair fails.
  EXPECT_EQ(normalised(out.written),
            expectedExport(fixture.attributes, recordOf(defaults, c.objectClass).attributes));
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TypedEntryRoundTrip,
                         testing::ValuesIn(pylldci_test::typedEntryCases()),
                         [](const testing::TestParamInfo<TypedEntryCase>& info) {
                           // The test framework accepts only letters, digits and underscores in
                           // these names, and no duplicates.
                           return info.param.objectClass;
                         });

TEST(TypedEntryFactory, CoversEveryTypeButTheGatewayDomain) {
  // Types 1 to 20 without the gateway domain leave 19, one case each.
  EXPECT_EQ(pylldci_test::typedEntryCases().size(), 19u);
  for (int type = 1; type <= 20; ++type)
    EXPECT_EQ(pylMakeTypedEntry(static_cast<pylEntryType>(type)) == nullptr,
              type == pylETGatewayDomain)
        << type;
  // The base type and the first number past the range must yield null, not some default entry.
  EXPECT_EQ(pylMakeTypedEntry(pylETBase), nullptr);
  EXPECT_EQ(pylMakeTypedEntry(static_cast<pylEntryType>(21)), nullptr);
}

}  // namespace
