// The validation entries as the check tool and the repository bindings
// use them: "zemconv" loaded by name and the plain entries found by name,
// over the maps and formats of the conversion tests' LDIF directory.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "conv_fixture.h"
#include "vobcore/repository.h"
#include "vobmf/data_def.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/shared_lib.h"

namespace {

using MapCheck = void (*)(VobRepInterface*, const VobObject*, std::list<std::string>*);
using ConditionCheck = void (*)(VobRepInterface*, const VobDataDef*, const VobUniString*,
                                std::list<std::string>*);

class Validation : public testing::Test {
 protected:
  // The library is loaded once and deleted after the last test, because the addresses that entry
  // returns point into it.
  static void SetUpTestSuite() {
    conv_test::directoryUrl();
    VobMsgFormatModule::install();
    library = new VobSharedLib("zemconv");
  }
  static void TearDownTestSuite() { delete library; }

  template <typename F>
  static F entry(const char* name) {
    // The cast is unchecked: MapCheck and ConditionCheck have to be kept equal to the signatures
    // of the entries by hand, as no declaration is compared with them here.
    return reinterpret_cast<F>(library->getFuncAddress(name));
  }

  // The list starts with a marker to show that the entry appends and neither clears the list nor
  // writes in front. The marker is removed again, so callers see just what the check added.
  std::list<std::string> checkMap(const char16_t* name) {
    std::list<std::string> messages{"kept"};
    VobCountRef<VobObject> map = repository.get(conv_test::mapId(name));
    entry<MapCheck>("zemValidateMap")(&repository, map.get(), &messages);
    EXPECT_EQ(messages.front(), "kept");
    messages.pop_front();
    return messages;
  }

  static inline VobSharedLib* library = nullptr;
  VobRepository repository;
};

TEST_F(Validation, AValidMapAddsNothing) {
  // Stops the test if the name is not found, since checkMap would otherwise call through a null
  // pointer.
  ASSERT_NE(entry<MapCheck>("zemValidateMap"), nullptr);
  EXPECT_TRUE(checkMap(u"copy").empty());
  EXPECT_TRUE(checkMap(u"callsCopy").empty());
}

TEST_F(Validation, AFaultyMapAddsItsFirstError) {
  const std::list<std::string> messages = checkMap(u"badIf");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages.front().find("Map validation failed. Map ':conv:badIf' action 2"),
            std::string::npos)
      << messages.front();
}

TEST_F(Validation, ASelfCallingMapGivesTheRecursionText) {
  const std::list<std::string> self = checkMap(u"self");
  ASSERT_EQ(self.size(), 1u);
  EXPECT_NE(self.front().find("Map 'self' recursively calls itself.\n:conv:self->:conv:self"),
            std::string::npos)
      << self.front();
  // The validation cache stores no maps, so it is the chain handed to the nested requests that
  // ends the round from A to B and back.
  const std::list<std::string> cycle = checkMap(u"A");
  ASSERT_EQ(cycle.size(), 1u);
  EXPECT_NE(cycle.front().find(":conv:A->:conv:B->:conv:A"), std::string::npos) << cycle.front();
}

TEST_F(Validation, AnObjectThatIsNoMapAddsTheCastError) {
  std::list<std::string> messages;
  // A format is an object of the wrong kind for this entry. The failed cast and the null map below
  // each become one message instead of an exception, which takes the count from 1 to 2.
  VobCountRef<VobObject> format = repository.get(conv_test::formatId(u":conv:ID4"));
  entry<MapCheck>("zemValidateMap")(&repository, format.get(), &messages);
  EXPECT_EQ(messages.size(), 1u);
  entry<MapCheck>("zemValidateMap")(&repository, nullptr, &messages);
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(Validation, ConditionsAreCheckedOverTheFormat) {
  const auto check = entry<ConditionCheck>("zemValidateBoolExpr");
  ASSERT_NE(check, nullptr);
  // Keeps the format alive for the whole test; "format" is only a reference to the same object.
  VobCountRef<VobObject> object = repository.get(conv_test::formatId(u":conv:ID4"));
  const auto& format = *vobPtrCast<VobDataDef>(object.get());
  std::list<std::string> messages{"kept"};
  const VobUniString good(u"#source == \"AB7D\"");
  check(&repository, &format, &good, &messages);
  EXPECT_EQ(messages, std::list<std::string>{"kept"});
  // A well-formed expression whose value is a string, so the complaint is about its type. It is
  // added behind "kept", which makes two entries with the new one last.
  const VobUniString text(u"\"abc\"");
  check(&repository, &format, &text, &messages);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages.back().find("Expression type is not boolean."), std::string::npos)
      << messages.back();
}

}  // namespace
