/*
 * Drives the recorder through its slot in the table from yixLoaderCoreServices and reads the
 * result back with yixLastDirectoryErrorText and yixLastDirectoryErrorWhere. The record belongs to
 * the calling thread and stays until the next failure or yixForgetDirectoryError, so a test
 * records before it expects a text. The remaining slots are called as well, to show that they
 * answer 0 and leave a text of their own.
 */
#include "loading/directory_error_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "pylxtra/pyl_error_codes.h"

namespace {

// The default place is not empty, so the cases that compare texts also show that the place stays
// out of the composed text.
void record(uint32_t operation, uint32_t kind, uint32_t result, const char* where = "text") {
  auto hook = reinterpret_cast<PYLCS_RECORDERROR>(yixLoaderCoreServices()[PYLCS_RECORD_ERROR]);
  hook(operation, kind, result, 0, 4, 0, nullptr, nullptr, "test", where);
}

TEST(DirectoryErrorText, ComposesPrefixOperationAndResultName) {
  struct Case {
    uint32_t operation, kind, result;
    const char* text;
  };
  // Only PYLOPTYPE_LDAP adds a result name: result 32 gives LDAP_NO_SUCH_OBJECT there, but "LDIF
  // Add failed " with its trailing blank under PYLOPTYPE_LDIF. PYLOPTYPE_OS has no prefix, and an
  // unlisted operation (999) or result (15) gets a fallback wording.
  const Case cases[] = {
      {83, PYLOPTYPE_LDAP, 32, "LDAP Search failed LDAP_NO_SUCH_OBJECT"},
      {121, PYLOPTYPE_LDAP, 81, "LDAP Open has failed LDAP_SERVER_DOWN"},
      {0, PYLOPTYPE_LDAP, 0, "LDAP *Success* LDAP_SUCCESS"},
      {88, PYLOPTYPE_LDAP, 15, "LDAP Modify failed Unknown LDAP error code"},
      {90, PYLOPTYPE_LDIF, 32, "LDIF Add failed "},
      {133, PYLOPTYPE_OS, 0, "Invalid attribute "},
      {999, PYLOPTYPE_LDIF, 0, "LDIF Unknown Error ! "},
  };
  for (const Case& c : cases) {
    record(c.operation, c.kind, c.result);
    EXPECT_STREQ(yixLastDirectoryErrorText(), c.text);
  }
}

TEST(DirectoryErrorText, EachThreadHasItsOwnText) {
  record(83, PYLOPTYPE_LDAP, 32);
  std::string other;
  std::thread([&] {
    EXPECT_STREQ(yixLastDirectoryErrorText(), "");
    record(90, PYLOPTYPE_LDIF, 0);
    other = yixLastDirectoryErrorText();
  }).join();
  EXPECT_EQ(other, "LDIF Add failed ");
  EXPECT_STREQ(yixLastDirectoryErrorText(), "LDAP Search failed LDAP_NO_SUCH_OBJECT");
}

// What the directory named stays with a failure passed up again without
// one, and goes with another failure or when forgotten.
TEST(DirectoryErrorText, ThePlaceNamedStaysWithItsFailureOnly) {
  // The steps build on each other, so their order matters. An empty place counts as none;
  // operation 83 differs from the 121 before it, which drops the place.
  const struct {
    uint32_t operation;
    const char* where;
    bool forget;
    const char* kept;
  } steps[] = {
      {121, "Filename not found", false, "Filename not found"},
      {121, nullptr, false, "Filename not found"},
      {121, "", false, "Filename not found"},
      {83, nullptr, false, ""},
      {121, "broken.ldif:4", false, "broken.ldif:4"},
      {121, nullptr, true, ""},
  };
  for (const auto& step : steps) {
    record(step.operation, PYLOPTYPE_LDIF, 0, step.where);
    if (step.forget) yixForgetDirectoryError();
    EXPECT_STREQ(yixLastDirectoryErrorWhere(), step.kept) << step.operation;
  }
  EXPECT_STREQ(yixLastDirectoryErrorText(), "");
}

// No slot is null: the others answer failure and note the call.
TEST(DirectoryErrorText, EveryOtherSlotRecordsAFailure) {
  const PYLCORESERVICE* services = yixLoaderCoreServices();
  for (uint32_t slot = 0; slot < PYLCS_COUNT; ++slot) {
    ASSERT_NE(services[slot], nullptr) << slot;
    // The recorder takes arguments and is no stub, so it must not be called through the
    // argument-less type below.
    if (slot == PYLCS_RECORD_ERROR) continue;
    auto stub = reinterpret_cast<uintptr_t (*)()>(services[slot]);
    EXPECT_EQ(stub(), 0u) << slot;
    EXPECT_EQ(std::string(yixLastDirectoryErrorText()),
              "Core service " + std::to_string(slot) + " is not available to the loader ");
  }
}

}  // namespace
