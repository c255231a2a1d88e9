// Calling user functions from expressions over ":conv:ID4": look-up order,
// arguments and NOTHING, results against the declaration, failures, and
// the first calls of many threads at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "conv_fixture.h"
#include "expressions/expr_impl.h"
#include "machine/vm.h"
#include "saq/ras1.h"
#include "stored_libraries.h"
#include "typed_record.h"
#include "userlib/user_func.h"
#include "vobcore/domain_scope.h"
#include "vobcore/namespace_object.h"
#include "vobcore/repository.h"
#include "vobmf/data_def.h"
#include "vobmf/def_domains.h"
#include "vobutil/error.h"
#include "zemconv/user_func_lib.h"
#include "zemconv/validate.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_field.h"
#include "zemutil/error_handler.h"

namespace {

class UserFuncCall : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The directory has to exist before the definitions can be added to it.
    conv_test::directoryUrl();
    ufl_test::storeLibraries();
  }

  // The expression's value over a record of the format as text,
  // "NOTHING", or "error <code>: <message>".
  static std::string run(const char16_t* text, const char16_t* format = u":conv:ID4",
                         const std::string& record = "AB7D") {
    // Folds every outcome into one string, so a test can compare a value, a missing value and a
    // failure in the same way. Compile errors and run-time errors both arrive as VobError, because
    // the expression is built inside the try block as well.
    try {
      const ZemExExprImpl expression(VobUniString(format), VobUniString(text), nullptr, nullptr);
      const ZemDcObjectRef value =
          expression.evaluate(record.data(), static_cast<uint32_t>(record.size()));
      // A missing value has to be caught before the conversion below, which needs an object to
      // work on.
      if (!value.hasValue()) return "NOTHING";
      VobRc rc;
      const ZemDcRef<ZemDcString> form(rc, value);
      // The "?" stands for a value that has no string form, so such a result shows up as a
      // mismatch instead of a crash.
      return form ? form->getString().toString() : "?";
    } catch (const VobError& error) {
      return "error " + std::to_string(error.getReturnCode()) + ": " + conv_test::messageOf(error);
    }
  }
  static bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(UserFuncCall, ArgumentsAndResults) {
  EXPECT_EQ(run(u"uflShout(#source)"), "AB7D!");
  EXPECT_EQ(run(u"uflShout(\"a\", 1, true)"), "a!");  // only the first is typed
  EXPECT_EQ(run(u"uflAny()"), "no date");
  EXPECT_EQ(run(u"uflNothing()"), "NOTHING");
  // uflShout needs at least one argument, so binding refuses the call before any Eval runs.
  const std::string count = run(u"uflShout()");
  EXPECT_TRUE(has(count, "error 20009") && has(count, "Wrong number of parameters.")) << count;
  const std::string none = run(u"uflNoValue()");
  EXPECT_TRUE(has(none, "error 20011") &&
              has(none,
                  "User-defined function was declared as returning no value but returned "
                  "some value."))
      << none;
  // Eval succeeds here and returns "no date"; the failure comes from checking that text against
  // the declared date type.
  const std::string date = run(u"uflDate()");
  EXPECT_TRUE(has(date, "User-defined function return value type does not match declaration."))
      << date;
}

TEST_F(UserFuncCall, ArrayArguments) {
  // The three lines of the order's repeating group, as one array.
  EXPECT_EQ(run(u"uflLines(line)", u":conv:ORDER", conv_test::kOrderRecord), "3:AAA001");
  // A single value where only arrays are taken fails, at compile time
  // when its type is known, else when it is converted; where both are
  // taken, it goes as a single value.
  const std::string known = run(u"uflTexts(\"abc\")");
  // The literal's type is known to be string and the parameter takes arrays alone, so binding
  // already rejects it.
  EXPECT_TRUE(has(known, "Parameter 'texts' on position 1 has incompatible type.")) << known;
  // uflAny is declared as returning any type, which binding has to let through. The actual string
  // is met when the argument is converted, hence code 20011 in place of a compile error.
  const std::string single = run(u"uflTexts(uflAny())");
  EXPECT_TRUE(has(single, "error 20011") && has(single, "Error in converting 1 parameter: "))
      << single;
  EXPECT_EQ(run(u"uflTextOrTexts(\"abc\")"), "abc");
  EXPECT_EQ(run(u"uflTextOrTexts(uflAny())"), "no date");
}

TEST_F(UserFuncCall, AnXmlDocumentResultGivesItsRootElementWhoseDocumentMayNotRedeclare) {
  {
    // Called as the machine calls it: the machine marks the final result
    // of a whole expression again.
    ZemErrorThrower thrower;
    const ZemUserFuncLib library("ufltest", thrower);
    ZemMpUserFunc* function = library.findFunc(u"uflDocument", false);
    ASSERT_NE(function, nullptr);
    VobRc rc;
    ZemMpVm vm(VobFastHeapRef(), rc);
    // Zero arguments with a null argument array; the function object is both the callee and the
    // callable handed in.
    const ZemDcObjectRef value = function->call(rc, *function, vm, 0, nullptr, false);
    ASSERT_TRUE(rc.isOk()) << (rc.getMsg() ? rc.getMsg() : "");
    ASSERT_TRUE(value.hasValue());
    EXPECT_TRUE(value->canCast(ZEMDC_XMLELEM)) << value->getClassId();
    const ZemDcRef<ZemDcXmlField> element(value);
    ASSERT_TRUE(element);
    const auto* doc = static_cast<ZemDcXmlDoc*>(element->getDoc()->cast(ZEMDC_XMLDOC));
    ASSERT_NE(doc, nullptr);
    // The parsed document belongs to the library and not to the engine, and the result must carry
    // this restriction.
    EXPECT_FALSE(doc->getCanRedeclareMdrPfx());
    const ZemDcRef<ZemDcString> text(rc, value);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString().toString(), "hello");
  }
  // Closed after the inner block, when value, element and text have released their references;
  // closing earlier would pull the message away from under them.
  ufl_test::closeDocument();
}

TEST_F(UserFuncCall, NothingSkipsTheCallUnlessTheArgumentAcceptsIt) {
  // The counter runs for the whole process and other tests raise it too, so the checks compare
  // against a starting value.
  const int before = ufl_test::evalCount();
  EXPECT_EQ(run(u"uflKind(NOTHING)"), "NOTHING");
  EXPECT_EQ(ufl_test::evalCount(), before);
  EXPECT_EQ(run(u"uflKindOrNothing(NOTHING)"), "null");
  EXPECT_EQ(run(u"uflKind(5)"), "value");
  // Two of the three expressions reached Eval: uflKindOrNothing with a NULL handle and uflKind
  // with 5. uflKind(NOTHING) gave its result without a call.
  EXPECT_EQ(ufl_test::evalCount(), before + 2);
}

TEST_F(UserFuncCall, AFailingFunctionReportsItsText) {
  const std::string text = run(u"uflFail(\"bad thing\")");
  EXPECT_TRUE(has(text, "error 20011") &&
              has(text, "User-defined function returned error: bad thing."))
      << text;
  const std::string silent = run(u"uflFail()");
  // The two full stops are expected: the fallback text ends with its own, and the surrounding
  // message adds another.
  EXPECT_TRUE(has(silent, "User-defined function returned error: User-defined function failed.."))
      << silent;
}

TEST_F(UserFuncCall, TheDefaultLibraryThenTheNamespaceThenTheRoot) {
  // The main library declares uflDefaultFirst as well and would answer "ns", so "zemfun" proves
  // that the default library is asked first.
  EXPECT_EQ(run(u"uflDefaultFirst()"), "zemfun");
  EXPECT_EQ(run(u"uflDefaultOnly()"), "zemfun");
  EXPECT_EQ(run(u"uflNearest()"), "ns");
  EXPECT_EQ(run(u"uflRootOnly()"), "root");
  EXPECT_EQ(run(u"uflOnlyB()"), "b");
  const std::string unknown = run(u"uflNoSuchFunction()");
  EXPECT_TRUE(has(unknown, "Unknown function 'uflNoSuchFunction'.")) << unknown;
  // Built-in names hide user functions.
  EXPECT_EQ(run(u"string(1)"), "1");
}

TEST_F(UserFuncCall, TheLibraryListedLaterWins) {
  // The order in which the repository lists the namespace's libraries.
  VobRepository repository;
  // The expected winner is worked out from the listing at run time, so the test does not depend on
  // the order in which the directory returns its entries.
  VobCountRef<VobObject> nameSpace = repository.get(repository.defaultNamespace());
  const auto listed =
      static_cast<VobNamespace&>(*nameSpace).scope(VOB_DOMAIN_FUNCTION_LIBRARY).list();
  // The root library does not appear in this scope; the two entries are ufltest and ufltest_b,
  // which both declare uflWho.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(run(u"uflWho()"), listed.back() == u"ufltest_b" ? "b" : "ns");
}

TEST_F(UserFuncCall, ConditionsWithUserFunctionsValidate) {
  VobRepository repository;
  VobCountRef<VobObject> object = repository.get(conv_test::formatId(u":conv:ID4"));
  const auto& format = *vobPtrCast<VobDataDef>(object.get());
  // An empty list means the condition is valid; problems come back as texts and are not thrown.
  EXPECT_EQ(zemValidateBoolExpr(repository, format, VobUniString(u"uflShout(#source) == \"x\"")),
            std::list<std::string>{});
  const std::list<std::string> unknown =
      zemValidateBoolExpr(repository, format, VobUniString(u"uflNoSuch(#source) == \"x\""));
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_TRUE(has(unknown.front(), "Unknown function 'uflNoSuch'.")) << unknown.front();
  // uflKind declares its argument as Int64, so the boolean literal is refused from its type alone,
  // without a record to evaluate.
  const std::list<std::string> typed =
      zemValidateBoolExpr(repository, format, VobUniString(u"uflKind(true) == \"x\""));
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_TRUE(has(typed.front(), "Parameter 'n' on position 1 has incompatible type."))
      << typed.front();
}

TEST_F(UserFuncCall, TheLoaderTracesItsSearch) {
  std::vector<std::string> lines;
  // The variable must be set before the reconfigure call, which is what makes the new trace
  // settings take effect.
  setenv("SAQ_RAS1", "func_loader=ALL user_func_lib=ALL", 1);
  RAS1_Reconfigure();
  // The sink is a plain function pointer, so the lambda captures nothing and receives the vector
  // through the context argument.
  RAS1_SetSink(
      [](const char* line, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(line);
      },
      &lines);
  const std::string result = run(u"uflNearest()");
  // The sink points at a local vector and must be removed before the test ends. Clearing the
  // variable and reconfiguring then stops the tracing for later tests.
  RAS1_SetSink(nullptr, nullptr);
  unsetenv("SAQ_RAS1");
  RAS1_Reconfigure();
  EXPECT_EQ(result, "ns");
  const auto traced = [&](const std::string& text) {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(traced("Searching function(uflNearest) in namespace("));
  EXPECT_TRUE(traced("Found function(uflNearest) in user function library(ufltest)"));
  EXPECT_TRUE(traced("Found info(ZEMFUN struct) in cache for function(uflNearest)"));
  // Whether this process met the namespace or the library before decides
  // between the first and the second form.
  EXPECT_TRUE(traced("New namespace node ") || traced("Found node "));
  EXPECT_TRUE(traced("Loadind the user function library: ufltest") ||
              traced("Found the user function library: ufltest in cach of loading libraries."));
  // These lines are written while a namespace is first read. When another test in the process has
  // done that already, they are absent and must not be demanded.
  if (traced("New namespace node ")) {
    EXPECT_TRUE(traced("Count of the user libraries in loaded range: "));
    EXPECT_TRUE(traced("Allocating FuncNameToLibNameMap for node: "));
    EXPECT_TRUE(traced("The function list is absent in MDR UFL definition."));
    // Trace lines are cut into pieces of 72 characters.
    EXPECT_TRUE(traced("Trying to obtain the function library list directly from the user"));
    // The 15 follows the function table of the main test library and changes with it.
    EXPECT_TRUE(traced("Count of the functions: 15 from the user function library: ufltest"));
    EXPECT_TRUE(traced("Adding user function name: uflNearest in cach."));
    EXPECT_TRUE(traced(" added in cache."));
  }
}

TEST_F(UserFuncCall, ConcurrentFirstCallsRunInitOnce) {
  std::vector<std::thread> threads;
  std::vector<std::string> results(8);
  // The vector has its final size before the threads start and each thread writes its own slot, so
  // the results need no lock.
  for (size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&results, i] { results[i] = run(u"uflShout(#source)"); });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, "AB7D!");
  // Holds whether this test runs alone, with eight threads racing for the first load, or after
  // others that have already loaded the library, because Init is counted over the whole process.
  EXPECT_EQ(ufl_test::initCount(), 1);
}

}  // namespace
