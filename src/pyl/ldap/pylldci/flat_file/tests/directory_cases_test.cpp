// The shared table of DN and filter cases through the flat-file store; the
// same table runs against slapd in tevcpp's tests.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "directory_cases.h"
#include "pylldci/flat_file/ff_filter.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "store_test_support.h"

namespace {

using namespace pylldci_test;

// Entries are told apart by their first sn value. An entry without one still gets a label, so it
// shows up in the answer.
std::string labelOf(const FFObject& object) {
  for (const auto& [name, value] : valuesOf(object))
    if (name == "sn") return value;
  return "(none)";
}

// A DN case looks up one object, while a filter case is tried on the direct children of the base.
// The set makes the order of the store irrelevant.
std::set<std::string> answer(FlatFileDB& store, const directory_cases::Case& c) {
  const std::string base = directory_cases::kFileBase;
  std::set<std::string> found;
  if (c.kind == directory_cases::Case::kDn) {
    // The text of a DN case is relative, so the base is appended before the lookup.
    if (FFObject* object = store.FindObject((c.text + "," + base).c_str()))
      found.insert(labelOf(*object));
    return found;
  }
  std::unique_ptr<FFFilter> filter = FFFilterParser::makeFilter(c.text.c_str());
  // A filter that does not parse is noted as a failure and answers an empty set, so the remaining
  // cases still run.
  EXPECT_NE(filter, nullptr) << c;
  if (!filter) return found;
  for (FFObject* object : store.Children(base.c_str()))
    if (FFFilter::evalEntry(filter.get(), object)) found.insert(labelOf(*object));
  return found;
}

TEST(FlatFileCases, AnswersTheSharedDirectoryCasesAsADirectoryServerDoes) {
  TempFolder folder;
  auto store = loadStore(folder, directory_cases::entriesLdif(directory_cases::kFileBase));
  ASSERT_NE(store, nullptr);
  const auto cases = directory_cases::readCases();
  // With no cases the loop below would pass without checking anything.
  ASSERT_FALSE(cases.empty());
  for (const directory_cases::Case& c : cases) EXPECT_EQ(answer(*store, c), c.labels) << c;
}

}  // namespace
