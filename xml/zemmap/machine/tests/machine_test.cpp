/*
 * Runs small hand-built programs on the stack machine and checks results, stack height, error
 * messages and the debug channel. Program assembles the operations and the variable table, TestMap
 * stands for a compiled map, and the built-in functions count calls, fail on purpose, run another
 * program or print. Most tests hand such a program to `vm.eval` and then look at the result and at
 * `rc`. Functions reach test data through the globals gCalls and gNested, so a test must set these
 * before it runs a program that uses them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "functions/builtin_func.h"
#include "machine/operations.h"
#include "machine/vm.h"
#include "vobutil/error.h"
#include "vobutil/rc.h"
#include "zemdata/bool_value.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"

namespace {

ZemDcObjectRef number(int64_t value) { return zemDcCreate<ZemDcInt64>(VobFastHeapRef(), value); }

// The cast is unchecked, so the value must be present and hold an Int64.
int64_t valueOf(const ZemDcObjectRef& value) {
  return static_cast<ZemDcInt64*>(value->cast(ZEMDC_INT64))->get();
}

// A map whose target is a plain value, with the actions it is given.
class TestMap : public ZemMpMapContext {
 public:
  // The version matters to operations that behave differently for older maps; the array index test
  // passes 310.
  explicit TestMap(std::vector<std::u16string> actions, int32_t version = 320)
      : actions_(std::move(actions)), version_(version) {}
  std::string getMapName() const override { return "ORDERS.MAP"; }
  VobId getScope() const override { return VobId(); }
  int32_t getVersion() const override { return version_; }
  VobUniString getActionText(int32_t index) const override {
    if (index < 0 || static_cast<size_t>(index) >= actions_.size()) return VobUniString();
    return VobUniString(actions_[static_cast<size_t>(index)]);
  }
  // A string that no program here computes, so a test can tell that the result came from the map's
  // target.
  ZemDcObjectRef createTarget(VobRc&, const VobFastHeapRef&) override {
    return zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"target"));
  }

 private:
  std::vector<std::u16string> actions_;
  int32_t version_;
};

// Builds a program one operation at a time, each with a statement record.
// "#source" is local 0 and, for a map, "#target" local 1.
struct Program {
  // The order fixes the slots: the source is local 0 and the target local 1, which the array test
  // reads by number. Further locals start at 1 without a map and at 2 with one.
  explicit Program(bool map = false) {
    declare(u"#source", false);
    if (map) declare(u"#target", false);
  }
  int32_t declare(const char16_t* name, bool global) {
    return code.getVarTable().declare(VobUniString(name), global);
  }
  ZemMpCode code;
  // Returns the operation after the program has taken ownership, so that a test can still set
  // targets and statement records on it.
  template <typename Op, typename... Args>
  Op& add(Args&&... args) {
    auto op = std::make_unique<Op>(std::forward<Args>(args)...);
    // Taken before the move, which leaves `op` empty; the operation itself stays where it is on
    // the heap.
    Op& ref = *op;
    code.append(std::move(op));
    return ref;
  }
  // Jump targets are taken with this while more operations are still to be appended, so appending
  // must not invalidate earlier positions.
  ZemMpPos last() const { return std::prev(code.end()); }
};

constexpr ZemMpFuncSignature kNoArgs{0, 0, ZEMDC_ANY, {}, 0};

// Tells whether a call that should be skipped ran after all; Machine::SetUp puts it back to 0.
int gCalls = 0;
void countCall(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef*) {
  ++gCalls;
  result = number(42);
}
// Fails through the return code alone and leaves the result untouched.
void failCall(ZemDcObjectRef&, VobRc& rc, int32_t, ZemDcObjectRef*) {
  rc.setRc(20002, VobStaticString{"boom"});
}

ZemMpBuiltinFunc gCount("count", kNoArgs, &countCall);
ZemMpBuiltinFunc gFail("fail", kNoArgs, &failCall);

class Machine : public testing::Test {
 protected:
  void SetUp() override { gCalls = 0; }
  // Declared before `vm` because the machine's initializer uses it and members are built in this
  // order.
  VobRc rc;
  ZemMpVm vm{VobFastHeapRef(), rc};
};

// The false jump pops the NOTHING, pushes one in its place and goes to the NOTHING target, past
// both the call and the false literal.
TEST_F(Machine, NothingAndLeavesOneNothingAndSkipsTheRightSide) {
  // NOTHING && count()
  Program p;
  p.add<ZemMpOpLiteral>(ZemDcObjectRef());
  auto& jump = p.add<ZemMpOpFalseGoto>();
  p.add<ZemMpOpFuncCall>(gCount, ZemMpCallableRef(&gCount), 0);
  auto& skip = p.add<ZemMpOpGoto>();
  p.add<ZemMpOpLiteral>(ZemDcObjectRef(ZemDcBool::get(false)));
  const ZemMpPos isFalse = p.last();
  p.add<ZemMpOpNop>();
  const ZemMpPos end = p.last();
  // The two targets differ: a false condition was popped and needs the literal that pushes false
  // again, while NOTHING has already been pushed back and goes straight to the end.
  jump.setTarget(isFalse, p.code);
  jump.setNothingTarget(end);
  // After the right side has run, its value is the result, so the false literal must be jumped
  // over.
  skip.setTarget(end, p.code);

  const size_t before = vm.getStackSize();
  const ZemDcObjectRef result = vm.eval(rc, p.code, ZemDcObjectRef(), nullptr, nullptr, u"x");
  EXPECT_TRUE(rc.isOk());
  EXPECT_TRUE(result.isNull());
  EXPECT_EQ(vm.getStackSize(), before);  // the one NOTHING was the result
  EXPECT_EQ(gCalls, 0);
}

// A string cannot be converted to a Boolean, so the jump reports an error. Its record 0 to 4
// covers "maybe" and is printed as columns 1 to 5.
TEST_F(Machine, ConditionThatIsNoBooleanFailsAtTheStatement) {
  Program p;
  p.add<ZemMpOpLiteral>(zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"maybe")))
      .setStatementInfo(ZemMpStDebugInfo(0, 4, -1));
  auto& jump = p.add<ZemMpOpTrueGoto>();
  jump.setStatementInfo(ZemMpStDebugInfo(0, 4, -1));
  p.add<ZemMpOpNop>();
  jump.setTarget(p.last(), p.code);
  jump.setNothingTarget(p.last());
  vm.eval(rc, p.code, ZemDcObjectRef(), nullptr, nullptr, u"maybe");
  EXPECT_EQ(rc.getRc(), 20011);
  // Searching backwards from position 0 can only match at the start, so this compares the
  // beginning of the message and leaves the rest open.
  EXPECT_EQ(std::string(rc.getMsg()).rfind("Expression evaluation failed L:1 C:1 - L:1 C:5.\n", 0),
            0u)
      << rc.getMsg();
}

// The run gets no text of its own: the excerpt has to come from the map's action. Index 2 is
// printed as action 3, and position 5, the "a" of "fail", as column 6.
TEST_F(Machine, FailureInAMapActionNamesMapActionLineAndColumn) {
  const std::u16string action = u"x = fail();";
  TestMap map({u"a = 1;", u"b = 2;", action});
  Program p(true);
  p.add<ZemMpOpFuncCall>(gFail, ZemMpCallableRef(&gFail), 0)
      .setStatementInfo(ZemMpStDebugInfo(5, 5, 2));
  const ZemDcObjectRef result = vm.eval(rc, p.code, ZemDcObjectRef(), &map, nullptr, nullptr);
  EXPECT_TRUE(result.isNull());
  EXPECT_EQ(rc.getRc(), 20002);
  EXPECT_EQ(std::string(rc.getMsg()),
            "Map evaluation failed. Map 'ORDERS.MAP' action 3 L:1 C:6.\nboom\n"
            "x = f ->>> a <<<- il();");
}

// No statement record is set, so the start is still -1 and the report takes the form for implicit
// assignments.
TEST_F(Machine, FailureInTheImplicitAssignmentHasNoExcerpt) {
  TestMap map({});
  Program p;
  p.add<ZemMpOpFuncCall>(gFail, ZemMpCallableRef(&gFail), 0);
  vm.eval(rc, p.code, ZemDcObjectRef(), &map, nullptr, nullptr);
  EXPECT_EQ(std::string(rc.getMsg()),
            "Map evaluation failed. Map 'ORDERS.MAP', implicit assignment.\nboom");
}

// The program has no operations, so the returned value can only be the target the map created.
TEST_F(Machine, MapRunReturnsTheTarget) {
  TestMap map({u"x"});
  Program p(true);
  const ZemDcObjectRef result = vm.eval(rc, p.code, number(1), &map, nullptr, nullptr);
  ASSERT_TRUE(rc.isOk());
  ASSERT_TRUE(result);
  EXPECT_EQ(static_cast<ZemDcString*>(result->cast(ZEMDC_STRING))->getString().toString(),
            "target");
}

TEST_F(Machine, GlobalsPersistAcrossRunsAndLocalsReset) {
  // set: global g = 5; local l = 7;   read: g and l
  Program set;
  const int32_t g = set.declare(u"g", true);
  const int32_t l = set.declare(u"l", false);
  set.add<ZemMpOpLiteral>(number(5));
  set.add<ZemMpOpSetVar>(g);
  set.add<ZemMpOpLiteral>(number(7));
  set.add<ZemMpOpSetVar>(l);
  // Leaves a value on the stack as the result of the run, since the stores have consumed theirs.
  set.add<ZemMpOpLiteral>(ZemDcObjectRef());

  auto reader = [](const char16_t* name, bool global) {
    auto p = std::make_unique<Program>();
    // Moves `g` to another global index than in the first program, so the value is only found if
    // globals are matched by name across programs.
    p->declare(u"other", true);
    const int32_t index = p->declare(name, global);
    p->add<ZemMpOpGetVar>(index);
    return p;
  };
  const auto readGlobal = reader(u"g", true);
  // Here `l` gets local slot 1, the same as in the first program, so a 7 left over in the slot
  // would show.
  const auto readLocal = reader(u"l", false);

  vm.eval(rc, set.code, ZemDcObjectRef(), nullptr, nullptr, u"");
  const ZemDcObjectRef global =
      vm.eval(rc, readGlobal->code, ZemDcObjectRef(), nullptr, nullptr, u"");
  ASSERT_TRUE(global);
  EXPECT_EQ(valueOf(global), 5);
  EXPECT_TRUE(vm.eval(rc, readLocal->code, ZemDcObjectRef(), nullptr, nullptr, u"").isNull());

  // A second machine does not see `g`: globals belong to the machine, not to the program.
  VobRc otherRc;
  ZemMpVm other(VobFastHeapRef(), otherRc);
  EXPECT_TRUE(
      other.eval(otherRc, readGlobal->code, ZemDcObjectRef(), nullptr, nullptr, u"").isNull());
  EXPECT_TRUE(rc.isOk());
}

// The variable already holds 1. The guard pops the NOTHING and jumps past the store, so 1
// survives, and the equal stack size shows that nothing was left behind or taken twice.
TEST_F(Machine, ConditionalAssignmentSkipsNothingAndKeepsTheStack) {
  // x ?= NOTHING, then x
  Program p;
  const int32_t x = p.declare(u"x", false);
  p.add<ZemMpOpLiteral>(number(1));
  p.add<ZemMpOpSetVar>(x);
  p.add<ZemMpOpLiteral>(ZemDcObjectRef());
  auto& guard = p.add<ZemMpOpNothingGoto>();
  p.add<ZemMpOpSetVar>(x);
  p.add<ZemMpOpNop>();
  guard.setTarget(p.last(), p.code);
  p.add<ZemMpOpGetVar>(x);
  const size_t before = vm.getStackSize();
  const ZemDcObjectRef result = vm.eval(rc, p.code, ZemDcObjectRef(), nullptr, nullptr, u"");
  ASSERT_TRUE(result);
  EXPECT_EQ(valueOf(result), 1);
  EXPECT_EQ(vm.getStackSize(), before);
}

// If a run handed out the literal itself, a change to one result would alter the program and later
// results.
TEST_F(Machine, LiteralsGiveIndependentClones) {
  Program p;
  const ZemDcObjectRef literal = zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"v"));
  p.add<ZemMpOpLiteral>(literal);
  const ZemDcObjectRef first = vm.eval(rc, p.code, ZemDcObjectRef(), nullptr, nullptr, u"");
  const ZemDcObjectRef second = vm.eval(rc, p.code, ZemDcObjectRef(), nullptr, nullptr, u"");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), literal.get());
  EXPECT_NE(first.get(), second.get());
}

// The error arrives as an exception, not through `rc`. The second program then shows that the
// machine has recovered from leaving a run this way.
TEST_F(Machine, PoppingAnEmptyStackIsAnInternalError) {
  Program p;
  p.add<ZemMpPop>();
  try {
    vm.eval(rc, p.code, ZemDcObjectRef(), nullptr, nullptr, u"");
    // Reached only when nothing was thrown; without it the test would pass silently.
    ADD_FAILURE() << "no error raised";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), 21020u);
  }
  // The machine is idle again and runs the next program.
  Program ok;
  ok.add<ZemMpOpLiteral>(number(3));
  EXPECT_EQ(valueOf(vm.eval(rc, ok.code, ZemDcObjectRef(), nullptr, nullptr, u"")), 3);
}

// A function that runs a nested program on the same machine.
const ZemMpCode* gNested = nullptr;
// Starts a run while the caller's is still in progress on the same machine. `gNested` is a plain
// pointer, so the test must set it and keep that program alive until the run ends.
void runNested(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef*) {
  result = vm.eval(rc, *gNested, ZemDcObjectRef(), nullptr, nullptr, u"inner()");
}
ZemMpBuiltinFunc gRunNested("runNested", kNoArgs, &runNested);

// Both programs keep their `x` in local slot 1. The inner run stores 9 there, and the outer one
// must still read its own 1 afterwards.
TEST_F(Machine, NestedRunsKeepTheCallersFrame) {
  Program inner;
  const int32_t innerLocal = inner.declare(u"x", false);
  inner.add<ZemMpOpLiteral>(number(9));
  inner.add<ZemMpOpSetVar>(innerLocal);
  inner.add<ZemMpOpGetVar>(innerLocal);
  gNested = &inner.code;

  Program outer;
  const int32_t x = outer.declare(u"x", false);
  outer.add<ZemMpOpLiteral>(number(1));
  outer.add<ZemMpOpSetVar>(x);
  outer.add<ZemMpOpFuncCall>(gRunNested, ZemMpCallableRef(&gRunNested), 0);
  // Drops the 9 the call returned, so the result comes from the variable alone.
  outer.add<ZemMpPop>();
  outer.add<ZemMpOpGetVar>(x);
  const ZemDcObjectRef result = vm.eval(rc, outer.code, ZemDcObjectRef(), nullptr, nullptr, u"");
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(valueOf(result), 1);
}

// Both runs report: the inner message, with "boom" in it, becomes the old message of the outer
// one. The outer record covers one character, hence "L:1 C:1" without a range.
TEST_F(Machine, FailureInANestedRunReachesTheCaller) {
  Program inner;
  inner.add<ZemMpOpFuncCall>(gFail, ZemMpCallableRef(&gFail), 0)
      .setStatementInfo(ZemMpStDebugInfo(0, 6, -1));
  gNested = &inner.code;
  Program outer;
  outer.add<ZemMpOpFuncCall>(gRunNested, ZemMpCallableRef(&gRunNested), 0)
      .setStatementInfo(ZemMpStDebugInfo(0, 0, -1));
  vm.eval(rc, outer.code, ZemDcObjectRef(), nullptr, nullptr, u"c");
  EXPECT_EQ(rc.getRc(), 20011);
  const std::string message = rc.getMsg();
  EXPECT_EQ(message.rfind("Expression evaluation failed L:1 C:1.\nExpression evaluation failed", 0),
            0u)
      << message;
  EXPECT_NE(message.find("boom"), std::string::npos);
}

TEST_F(Machine, ArrayIndexZeroFailsInCompatibilityMode) {
  // value, array, index pushed in that order; the assignment is never
  // reached on these ways.
  auto run = [&](ZemDcObjectRef value, int32_t version) {
    TestMap map({u"#target.list[0] = v"}, version);
    Program p(true);
    p.add<ZemMpOpLiteral>(value);
    // Slot 1 is the target, which stands in the array's place.
    p.add<ZemMpOpGetVar>(1);
    p.add<ZemMpOpLiteral>(number(0));
    // The record 0 to 14 covers "#target.list[0]", 15 characters, and is reported as columns 1 to
    // 15.
    p.add<ZemMpOpSetArrayElement>(ZemRef<ZemDcArrayAssignment>())
        .setStatementInfo(ZemMpStDebugInfo(0, 14, 0));
    // Each run has its own return code, so the expected failure does not carry over into the next
    // run.
    VobRc runRc;
    vm.eval(runRc, p.code, ZemDcObjectRef(), &map, nullptr, nullptr);
    return std::string(runRc.getMsg() ? runRc.getMsg() : "");
  };
  const std::string failed = run(number(1), 310);
  EXPECT_NE(failed.find("Map evaluation failed. Map 'ORDERS.MAP' action 1 L:1 C:1 - L:1 C:15.\n"
                        "In Wyn 3.1 compatibility mode array index should start from 1."),
            std::string::npos)
      << failed;
  // With NOTHING as the value the same index 0 passes without an error, in version 310 as well as
  // 320.
  EXPECT_EQ(run(ZemDcObjectRef(), 310), "");
  EXPECT_EQ(run(ZemDcObjectRef(), 320), "");
}

TEST_F(Machine, PrintFormsNameTheirMembers) {
  std::ostringstream os;
  ZemMpOpSetVar(-2).print(os);
  os << '|';
  ZemMpOpGetVar(3).print(os);
  os << '|';
  ZemMpOpLiteral(ZemDcObjectRef()).print(os);
  os << '|';
  ZemMpOpGetField(VobUniString(u"item"), 0).print(os);
  os << '|';
  ZemMpOpNop().print(os);
  os << '|';
  ZemMpPop().print(os);
  EXPECT_EQ(os.str(),
            "ZemMpOpSetVar(m_varIndex(-2) )|ZemMpOpGetVar(m_varIndex(3) )|ZemMpOpLiteral(NOTHING)|"
            "ZemMpOpGetField(m_pi.getField()(item) )|ZemMpOpNop()|ZemMpPop()");
  std::ostringstream call;
  // Printing works without a bound function. The text right after "&m_func(" is not compared; only
  // the beginning and the parameter count are.
  ZemMpOpFuncCall(gCount, ZemMpCallableRef(), 2).print(call);
  EXPECT_EQ(call.str().rfind("ZemMpOpFuncCall(m_func.getName()(count) &m_func(", 0), 0u);
  EXPECT_NE(call.str().find("m_numOfParams(2) )"), std::string::npos);
}

// Gives each test a home folder of its own. This SetUp replaces the one in Machine, so gCalls is
// not reset here.
class DebugChannel : public Machine {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    home_ = std::filesystem::temp_directory_path() / ("zemmap_debug_" + std::to_string(getpid()));
    std::filesystem::create_directories(home_ / "logs");
    // The fixture's machine already exists when SetUp runs, so the variable has to be read later
    // than its construction for the files to end up here.
    setenv("ORVANE_QUVO_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ORVANE_QUVO_HOME");
    std::filesystem::remove_all(home_);
  }
  // A missing file reads as an empty string, just like an empty one.
  std::string written(const char* name) {
    std::ifstream in(home_ / "logs" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path home_;
};

TEST_F(DebugChannel, NamesAreExactAndFilesStayInTheLogsFolder) {
  vm.setDebugOut(VobUniString(u"null"));
  EXPECT_EQ(vm.getDebugMode(), ZemMpVm::DEBUG_NULL);
  vm.setDebugOut(VobUniString(u"stderr"));
  EXPECT_EQ(vm.getDebugMode(), ZemMpVm::DEBUG_STDERR);
  // Channel names are compared with their case, so the upper-case form is an ordinary file name.
  vm.setDebugOut(VobUniString(u"STDOUT"));
  EXPECT_EQ(vm.getDebugMode(), ZemMpVm::DEBUG_FILE);
  // Printed outside a run, so the line has no map or position in front.
  vm.printDebug(rc, ZemDcObjectRef());
  EXPECT_TRUE(rc.isOk());
  EXPECT_EQ(written("STDOUT"), "NOTHING\n");

  // A refused name shows up only when something is printed; setDebugOut itself has no return code
  // to report it.
  for (const char16_t* refused : {u"../escape", u"sub/file", u"a\\b", u".."}) {
    VobRc writeRc;
    vm.setDebugOut(VobUniString(refused));
    vm.printDebug(writeRc, ZemDcObjectRef());
    EXPECT_EQ(writeRc.getRc(), 20002);
    EXPECT_STREQ(writeRc.getMsg(), "Error in writing to debug file.");
  }
  EXPECT_FALSE(std::filesystem::exists(home_ / "escape"));

  // What another user may leave at a name in the logs folder is not
  // written through: a link out of it, a second name of a file outside, a
  // file of theirs.
  const std::filesystem::path logs = home_ / "logs";
  std::ofstream(home_ / "outside") << "kept\n";
  std::filesystem::create_symlink(home_ / "outside", logs / "link");
  std::filesystem::create_hard_link(home_ / "outside", logs / "second");
  std::vector<const char16_t*> planted{u"link", u"second"};
  // Giving a file to another user takes root rights, so this case is left out for other users.
  if (geteuid() == 0) {
    std::ofstream(logs / "others") << "theirs\n";
    ASSERT_EQ(chown((logs / "others").c_str(), 47201, 47201), 0);
    planted.push_back(u"others");
  }
  for (const char16_t* name : planted) {
    VobRc plantedRc;
    vm.setDebugOut(VobUniString(name));
    vm.printDebug(plantedRc, ZemDcObjectRef());
    EXPECT_EQ(plantedRc.getRc(), 20002) << VobUniString(name).toString();
  }
  // Reads the file behind both links, one level above the logs folder; it must still hold just its
  // first line.
  EXPECT_EQ(written("../outside"), "kept\n");
  if (geteuid() == 0) {
    EXPECT_EQ(written("others"), "theirs\n");
  }
}

void printDebug(ZemDcObjectRef&, VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  vm.printDebug(rc, args[0]);
}
constexpr ZemMpFuncSignature kDebugValue{
    1, 1, ZEMDC_NOTHING, {{ZEMDC_ANY, ZEMMP_PARAM_ACCEPTS_NOTHING}}, 0};
ZemMpBuiltinFunc gPrintDebug("printDebug", kDebugValue, &printDebug);

TEST_F(DebugChannel, LinesOfAMapNameTheActionFromZero) {
  auto run = [&](ZemDcObjectRef value, ZemMpMapContext* map) {
    Program p(map != nullptr);
    p.add<ZemMpOpLiteral>(value);
    p.add<ZemMpOpFuncCall>(gPrintDebug, ZemMpCallableRef(&gPrintDebug), 1)
        .setStatementInfo(ZemMpStDebugInfo(4, 16, 0));
    p.add<ZemMpPop>();
    // Without a map the result comes from the stack, which the pop has just emptied; a map run
    // returns its target instead.
    if (map == nullptr) p.add<ZemMpOpLiteral>(ZemDcObjectRef());
    vm.eval(rc, p.code, ZemDcObjectRef(), map, nullptr, u"printDebug(x)");
  };
  vm.setDebugOut(VobUniString(u"map.log"));
  TestMap map({u"\n   printDebug(\"hi\")"});
  run(zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"hi")), &map);
  run(ZemDcObjectRef(), nullptr);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  const std::string lines = written("map.log");
  EXPECT_EQ(lines.rfind("Map ORDERS.MAP, action 0, line 2, column 4. ", 0), 0u) << lines;
  // The run without a map adds a bare line to the same file, so the channel appends and names a
  // place only for maps.
  EXPECT_NE(lines.find(" : hi\nNOTHING\n"), std::string::npos) << lines;
}

// One name can hold a local and a global index at once, and `find` gives the one declared last.
// Declaring `x` global again returns the old -1, so the counts stay at two locals and one global.
TEST(VarTable, DeclarationsSwitchVisibility) {
  ZemMpVarTable vars;
  EXPECT_EQ(vars.declare(VobUniString(u"#source"), false), 0);
  EXPECT_EQ(vars.declare(VobUniString(u"x"), true), -1);
  EXPECT_EQ(vars.find(VobUniString(u"x")), -1);
  EXPECT_EQ(vars.declare(VobUniString(u"x"), false), 1);
  EXPECT_EQ(vars.find(VobUniString(u"x")), 1);
  EXPECT_EQ(vars.declare(VobUniString(u"x"), true), -1);
  EXPECT_EQ(vars.find(VobUniString(u"x")), -1);
  // Names are matched with their case.
  EXPECT_EQ(vars.find(VobUniString(u"X")), kZemMpNoVariable);
  EXPECT_EQ(vars.globalName(-1).toString(), "x");
  EXPECT_EQ(vars.localCount(), 2);
  EXPECT_EQ(vars.globalCount(), 1);
  // An index beyond the declared globals raises an error instead of returning an empty name.
  EXPECT_THROW(vars.globalName(-5), VobError);
}

}  // namespace
