// Loading and checking user function libraries: the test libraries are
// real shared libraries found by name in the test plug-in folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conv_fixture.h"
#include "stored_libraries.h"
#include "userlib/user_func.h"
#include "vobmf/func_lib_def.h"
#include "vobutil/error.h"
#include "vobutil/rc.h"
#include "zemconv/user_func_lib.h"
#include "zemutil/error_handler.h"

namespace {

// Turns the collected errors into texts for one comparison and checks the shared code on the way.
// The check does not abort, so a wrong code still leaves the full list to compare.
std::vector<std::string> problems(const ZemErrorCollector& collector) {
  std::vector<std::string> texts;
  for (const auto& error : collector.getErrors()) {
    EXPECT_EQ(error->getReturnCode(), 20017u);
    texts.push_back(conv_test::messageOf(*error));
  }
  return texts;
}

TEST(UserFuncLib, AnEntryThatRefusesGivesTheUsersMessage) {
  ZemErrorCollector collector;
  const ZemUserFuncLib library("ufltest_refuse", collector);
  // The loader's text ends in its own full stop and the wrapper adds another, which gives the two
  // in the middle.
  EXPECT_EQ(problems(collector),
            std::vector<std::string>{"Error in the function 'ufltest_refuse': Entry function "
                                     "returned FALSE.. User message: no licence."});
  // The refusing entry function never hands out a table, so there is no library record to show.
  EXPECT_EQ(library.getLibInfo(), nullptr);
  ZemErrorThrower thrower;
  // The same problem that the collector stores becomes an exception from the constructor when the
  // handler throws.
  EXPECT_THROW(ZemUserFuncLib("ufltest_refuse", thrower), VobErrorFull);
}

TEST(UserFuncLib, EveryProblemUpToTheFirstFailingFunctionIsCollected) {
  ZemErrorCollector collector;
  const ZemUserFuncLib library("ufltest_badeval", collector);
  // A wrong library version does not end the check, so the function's problem is reported as well
  // and in this order.
  EXPECT_EQ(problems(collector),
            (std::vector<std::string>{
                "Error in the function library 'ufltest_badeval': ZEMFUNLIB::Version has an "
                "invalid value.",
                "Error in the function library 'ufltest_badeval', function [0] uflBroken: "
                "ZEMFUN::Eval is NULL."}));
  // The function that failed its check cannot be found, although the library's own record stays
  // available.
  EXPECT_EQ(library.findFunc(u"uflBroken", false), nullptr);
  EXPECT_NE(library.getLibInfo(), nullptr);
}

TEST(UserFuncLib, OnlyBareNamesOfExistingLibrariesLoad) {
  // One plain name without a file, then three names with a slash or backslash. Each is turned down
  // with a single error and nothing is loaded.
  for (const char* name : {"ufltest_missing", "../ufltest", "/tmp/libufltest.so", "a\\b"}) {
    ZemErrorCollector collector;
    const ZemUserFuncLib library(name, collector);
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(collector.getErrors().size(), 1u) << name;
    EXPECT_EQ(collector.getErrors()[0]->getReturnCode(), 20017u) << name;
    EXPECT_FALSE(library.isLoaded()) << name;
  }
}

TEST(UserFuncLib, FunctionsAreFoundByName) {
  ZemErrorThrower thrower;
  const ZemUserFuncLib library("ufltest", thrower);
  ZemMpUserFunc* shout = library.findFunc(u"uflShout", false);
  ASSERT_NE(shout, nullptr);
  EXPECT_STREQ(shout->getName(), "uflShout");
  EXPECT_EQ(library.findFunc(u"UFLSHOUT", false), nullptr);
  // The second argument switches to a look-up that ignores case; it returns the same object as the
  // exact name, not a copy.
  EXPECT_EQ(library.findFunc(u"UFLSHOUT", true), shout);
  EXPECT_EQ(shout->getStaticResultType(), ZEMDC_STRING);
}

TEST(UserFuncLib, TheDefinitionOfALoadedLibrary) {
  ZemErrorThrower thrower;
  ZemUserFuncLib library("ufltest", thrower);
  const VobFuncLibDef& def = library.getDef();
  EXPECT_EQ(def.id().name(), u"ufltest");
  // The function list follows the order of the library's table and leaves out its closing NULL.
  ASSERT_EQ(def.funcList().size(), 15u);
  const VobFunctionDefImpl& shout = def.funcList()[0];
  EXPECT_EQ(shout.name(), u"uflShout");
  // The minimum and maximum of the declaration become one range, here 1 to 3, while the argument
  // list below holds the single typed argument.
  EXPECT_EQ(shout.numArgs().value(), VobRange(1, 3));
  ASSERT_EQ(shout.argList().size(), 1u);
  EXPECT_EQ(shout.argList()[0].name(), u"text");
  EXPECT_EQ(shout.argList()[0].valueType().value(), 2);
  // Comparing addresses shows that a second call returns the same definition object, so references
  // taken earlier stay usable.
  EXPECT_EQ(&library.getDef(), &def);  // built once

  VobRc rc;
  library.checkDefCompatibility(rc, def);
  EXPECT_TRUE(rc.isOk());
  // An argument name that differs in case only is another declaration.
  VobCountRef<VobObject> copy = def.clone();
  // The definition is exposed as const, so the cast is needed to edit it. It is applied to the
  // clone, which leaves the library's own definition as it was.
  auto& changed =
      const_cast<VobFuncLibDefImpl&>(vobPtrCast<VobFuncLibDef>(copy.get())->funcLibImpl());
  changed.funcList()[0].argList()[0].name() = u"Text";
  // The status still says success from the check above, so the code read next comes from this
  // comparison.
  library.checkDefCompatibility(rc, *vobPtrCast<VobFuncLibDef>(copy.get()));
  EXPECT_EQ(rc.getRc(), 20017);
  EXPECT_NE(std::string(rc.getMsg())
                .find("The function library 'ufltest' is not compatible with "
                      "the MDR definition"),
            std::string::npos)
      << rc.getMsg();

  // Built from the definition: it binds, loads nothing.
  const ZemUserFuncLib stored(def);
  EXPECT_FALSE(stored.isLoaded());
  ASSERT_NE(stored.findFunc(u"uflShout", false), nullptr);
  // A function built from a definition has no C record behind it, so it can serve binding but has
  // no Eval to call.
  EXPECT_EQ(stored.findFunc(u"uflShout", false)->getRecord(), nullptr);
}

TEST(UserFuncLib, StoredFunctionsAreValidated) {
  ZemErrorThrower thrower;
  ZemUserFuncLib library("ufltest", thrower);
  VobCountRef<VobObject> copy = library.getDef().clone();
  auto& impl = const_cast<VobFuncLibDefImpl&>(vobPtrCast<VobFuncLibDef>(copy.get())->funcLibImpl());
  // Checked before any change, so the failures below come from the edits and not from the
  // declaration itself.
  EXPECT_TRUE(ZemUserFuncLib::validate(impl.funcList()[0]));
  impl.funcList()[1].name() = u"uflShout";  // a second function of that name
  // Entry 2 is uflKind; a value type of 0 names no type at all.
  impl.funcList()[2].argList()[0].valueType() = 0;
  ZemErrorCollector collector;
  ZemUserFuncLib::validate(*vobPtrCast<VobFuncLibDef>(copy.get()), collector);
  // One error for each edit: the repeated name and the empty type set. The collector lets the
  // check continue past the first.
  ASSERT_EQ(collector.getErrors().size(), 2u);
  EXPECT_EQ(collector.getErrors()[0]->getReturnCode(), 21002u);
  // The bad type shows in the function alone, whereas a repeated name can be seen only by checking
  // the whole definition.
  EXPECT_FALSE(ZemUserFuncLib::validate(impl.funcList()[2]));
}

}  // namespace
