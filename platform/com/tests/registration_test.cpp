// Registration through the store: comregsvr and DllRegisterServer, the
// ProgIDs, unregistration, refused server names, the bounded reader and
// two processes registering at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "com/module.h"
#include "com_test_env.h"
#include "vela_test/other_user.h"
#include "vela_test/poll_within.h"
#include "vela_test/trace_capture.h"

namespace comtest {
namespace {

std::string comregsvr() { return std::string(VELA_BINARY_DIR) + "/bin/comregsvr"; }

// An empty result stands for a null text, so callers look at hr to learn why. The text belongs to
// the caller and goes back through CoTaskMemFree, which accepts null.
std::u16string progIdOf(REFCLSID clsid, HRESULT* hr) {
  LPOLESTR text = nullptr;
  *hr = ProgIDFromCLSID(clsid, &text);
  std::u16string out = text ? text : u"";
  CoTaskMemFree(text);
  return out;
}

// Follows one server through its whole cycle: register, look the class up in both directions,
// create it, unregister, and find the same lookups refused.
TEST(ComRegistration, ComregsvrWritesBothProgIdsAndUnregisterKeepsTheTypeLibrary) {
  StoreFolder folder;
  ASSERT_EQ(run(comregsvr() + " com_test_server >/dev/null"), 0);
  // Fields are separated by tabs. The ProgID without a version carries the versioned one as a last
  // field, while the versioned line ends right after its CLSID; the newline in each searched text
  // checks that nothing follows.
  const std::string text = folder.text();
  EXPECT_NE(
      text.find(
          "progid\tComTest.Counter\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}\tComTest.Counter.1\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("progid\tComTest.Counter.1\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}\n"),
            std::string::npos);
  EXPECT_NE(text.find("\tcom_test_server\tApartment\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A70}\t"),
            std::string::npos);
  EXPECT_EQ(text.find("ComTest.Collection"), std::string::npos);  // not creatable, not served

  HRESULT hr;
  EXPECT_EQ(progIdOf(CLSID_Counter, &hr), u"ComTest.Counter.1");
  EXPECT_EQ(hr, S_OK);
  // The four spellings cover the ProgID without and with its version, one in lower case, and a
  // CLSID in braces in place of a ProgID. All must lead to the same class, both in the plain
  // lookup and through the script wrapper.
  for (const char16_t* progId : {u"ComTest.Counter", u"ComTest.Counter.1", u"comtest.counter",
                                 u"{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Counter);
    com::ComScript script = com::ComScript::create(progId, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_TRUE(script.valid());
  }

  ASSERT_EQ(run(comregsvr() + " -u com_test_server >/dev/null"), 0);
  // The text is read again, since the first copy predates the unregistration. Class and ProgID
  // entries must be gone, while the type library line stays.
  const std::string after = folder.text();
  EXPECT_EQ(after.find("ComTest.Counter"), std::string::npos) << after;
  EXPECT_NE(
      after.find(
          "typelib\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A70}\t1.0\tcom_test_server\tCOMTESTLib"),
      std::string::npos)
      << after;
  EXPECT_EQ(progIdOf(CLSID_Counter, &hr), u"");
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
  // Starts as a pointer that is not null, so the null checked below proves that the failed call
  // cleared it.
  void* object = &folder;
  EXPECT_EQ(CoCreateInstance(CLSID_Counter, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(u"ComTest.Counter", &clsid), CO_E_CLASSSTRING);
}

// Exit code 1 stands for a name that was refused or could not be registered, 2 for a call without
// any name.
TEST(ComRegistration, ComregsvrRefusesNamesThatAreNotBare) {
  StoreFolder folder;
  EXPECT_EQ(run(comregsvr() + " /tmp/x 2>/dev/null"), 1);
  EXPECT_EQ(run(comregsvr() + " ../x 2>/dev/null"), 1);
  EXPECT_EQ(run(comregsvr() + " no_such_server 2>/dev/null"), 1);
  EXPECT_EQ(run(comregsvr() + " 2>/dev/null"), 2);
  std::string error;
  // The function behind the tool refuses the path as well, so a program that calls it directly
  // gets the same rule.
  EXPECT_EQ(com::registerServerByName("../x", false, &error), E_ACCESSDENIED);
}

// A store that cannot be written is named with the reason: no store set at
// all, a folder that does not exist, a file where its folder should be, or a
// folder above it that this user may not enter (run as another user when the
// test runs as root, whom no mode stops: a mirror of the tool and the server
// that user can reach, lest the checkout's own folders stop them first).
TEST(ComRegistration, ComregsvrSaysWhyTheStoreCannotBeWritten) {
  StoreFolder folder;
  const std::string said = folder.folder() + "/said";
  const std::string& top = folder.folder();
  std::filesystem::create_directories(top + "/file/home");
  // Here "etc" is a regular file. A home of /file/home therefore has a file where the store's
  // folder should be, and a home below that file cannot exist at all.
  std::ofstream(top + "/file/home/etc") << "not a folder\n";
  // The tree has to be complete before the mode is set to 0, because an ordinary user can create
  // nothing inside it afterwards.
  std::filesystem::create_directories(top + "/closed/home/etc");
  ::chmod((top + "/closed").c_str(), 0);
  const vela_test::ReachableBuild reachable({comregsvr(), VELA_PLUGIN_DIR});
  // Holds the reason why the other user cannot reach the mirror. It is empty when that user can,
  // and also when the test does not run as root and needs no other user.
  const std::string unreachable = geteuid() == 0 ? reachable.unreachableBy(65534, 65534) : "";
  // Root drops to user and group 65534 with no extra groups. The library path points into the
  // mirror because that user may be unable to enter the real plugin folder.
  const std::string asUser = geteuid() == 0
                                 ? "ORVANE_QUVO_LIBPATH=" + reachable.path(VELA_PLUGIN_DIR) +
                                       " setpriv --reuid=65534 --regid=65534 --clear-groups " +
                                       reachable.path(comregsvr())
                                 : comregsvr();
  // Builds the expected words from a home below top: "/home" gives the folder top/home/etc and the
  // store top/home/etc/com-registry.
  const auto store = [&](const std::string& home) {
    return "the folder " + top + home + "/etc of the COM registration store " + top + home +
           "/etc/com-registry";
  };
  // The environment text already ends with the command to run, so the loop has only to append the
  // server name and the redirection.
  const struct {
    std::string environment, expected;
    bool anotherUser = false;
  } cases[] = {
      {"env -u ORVANE_QUVO_COM_REGISTRY -u ORVANE_QUVO_HOME -u ORVANE_QUVO_SETTINGS " + comregsvr(),
       "no COM registration store: set ORVANE_QUVO_COM_REGISTRY or ORVANE_QUVO_HOME"},
      {"env -u ORVANE_QUVO_COM_REGISTRY ORVANE_QUVO_HOME=" + top + "/home " + comregsvr(),
       store("/home") + " does not exist"},
      {"env -u ORVANE_QUVO_COM_REGISTRY ORVANE_QUVO_HOME=" + top + "/file/home/etc/home " +
           comregsvr(),
       store("/file/home/etc/home") + " does not exist"},
      {"env -u ORVANE_QUVO_COM_REGISTRY ORVANE_QUVO_HOME=" + top + "/file/home " + comregsvr(),
       store("/file/home") + " is not a folder"},
      {"env -u ORVANE_QUVO_COM_REGISTRY ORVANE_QUVO_HOME=" + top + "/closed/home " + asUser,
       store("/closed/home") + " cannot be reached by this user", true},
  };
  for (const auto& c : cases) {
    // Only the case that needs the other user is passed over; the remaining ones still run, and
    // the omission is reported at the end.
    if (c.anotherUser && !unreachable.empty()) continue;
    SCOPED_TRACE(c.environment);
    EXPECT_EQ(run(c.environment + " com_test_server 2>" + said), 1);
    std::ifstream in(said);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("DllRegisterServer of com_test_server failed (0x80040151): " + c.expected),
              std::string::npos)
        << line;
  }
  // A failed registration must not create the missing home folder on its way.
  EXPECT_FALSE(std::filesystem::exists(folder.folder() + "/home"));
  ::chmod((top + "/closed").c_str(), 0700);
  // Comes last, after the other cases are checked and the closed folder has its mode back, because
  // GTEST_SKIP leaves the test at once.
  if (!unreachable.empty()) GTEST_SKIP() << "not run as another user: " << unreachable;
}

// Anyone who may read the lock file may hold its lock: a registration
// waits for it a bounded time, then fails saying so.
TEST(ComRegistration, ALockHeldByAnotherProcessFailsTheRegistrationInBoundedTime) {
  StoreFolder folder;
  const std::string lock = folder.store() + ".lock";
  const std::string said = folder.folder() + "/said";
  // A real second process holds the lock, as another registration would. It ends through _exit on
  // failure, which keeps the exit handlers inherited from the test program from running twice.
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) _exit(1);
    for (;;) pause();
  }
  // Waits until the child really has the lock; starting earlier could let the registration win it.
  // The probe does not block, and a lock it gets by chance is freed by close, so the child, which
  // waits in flock, still obtains it.
  ASSERT_TRUE(vela_test::within(std::chrono::seconds(30), [&] {
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    return held;
  }));
  // timeout would end a hanging tool with its own code 124, so an exit code of 1 shows that the
  // tool gave up by itself.
  EXPECT_EQ(run("SAQ_RAS1=ERROR timeout 60 " + comregsvr() + " com_test_server 2>" + said), 1);
  // The child sleeps in an endless loop and has to be killed; waitpid then collects it so that no
  // zombie remains.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  std::ifstream in(said);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("Cannot lock the COM registration store " + lock +
                      ": it cannot be opened, or another process held it for more than 10 seconds"),
            std::string::npos)
      << text;
  EXPECT_EQ(folder.text(), "");
}

// Needs its own suite name, because googletest does not allow TEST and TEST_F in one suite.
class ComRegistered : public RegisteredServer {};

TEST_F(ComRegistered, DllGetClassObjectServesOnlyCreatableClasses) {
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  auto get = serverExport<GetClassObject>("DllGetClassObject");
  ASSERT_NE(get, nullptr);
  // Any value that is not null will do here; it lets the check below see that a refused request
  // clears the out pointer.
  void* out = &out;
  EXPECT_EQ(get(com::guid("11111111-2222-3333-4444-555555555555"), IID_IClassFactory, &out),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  out = &out;
  // Collection is a class of the same library, yet it gets the same answer as a CLSID nobody
  // knows.
  EXPECT_EQ(get(CLSID_Collection, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(get(CLSID_Counter, IID_IClassFactory, nullptr), E_POINTER);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(get(CLSID_Counter, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IClassFactory* again = nullptr;
  ASSERT_EQ(get(CLSID_Counter, IID_IClassFactory, reinterpret_cast<void**>(&again)), S_OK);
  // Both references are still held, so equal addresses mean one object and not memory used a
  // second time.
  EXPECT_EQ(factory, again);  // made once and kept
  again->Release();
  factory->Release();
  out = &out;
  EXPECT_EQ(CoCreateInstance(com::guid("11111111-2222-3333-4444-555555555555"), nullptr,
                             CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
}

// Apart from the server name each line is a complete entry for the class being created, so the
// refusal can come only from the name. E_ACCESSDENIED, rather than a load error, shows that the
// name is judged first.
TEST(ComRegistration, StoreEntriesNamingPathsAreRefused) {
  StoreFolder folder;
  const char* names[] = {"/tmp/x.so", "../x", "a/b", "x\\y"};
  for (const char* name : names) {
    folder.write(std::string("class\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}\t") + name +
                 "\tApartment\t-\tComTest.Counter.1\tComTest.Counter\tCounter Class\n");
    void* object = &folder;
    EXPECT_EQ(CoCreateInstance(CLSID_Counter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              E_ACCESSDENIED)
        << name;
    EXPECT_EQ(object, nullptr);
  }
}

TEST(ComRegistration, ReaderBoundsItsInputAndLeavesOutWhatItCannotTake) {
  const std::string good =
      "# comment\n\nprogid\tA.B\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}\tA.B.1\n"
      "typelib\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A70}\t1.0\tserver\tLib\n";
  // Each text breaks one rule, several of them just past the limit: 40 bytes where a ProgID may
  // have 39, and 70000 where a 16-bit version part ends at 65535.
  const struct {
    const char* what;
    std::string text;
  } bad[] = {
      {"line too long", "progid\t" + std::string(3000, 'x') + "\n"},
      {"unknown kind", "key\tvalue\n"},
      {"bad GUID", "progid\tA.B\t{nope}\n"},
      {"ProgID over 39 bytes",
       "progid\t" + std::string(40, 'p') + "\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}\n"},
      {"class ProgID over 39 bytes",
       "class\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}\ts\tApartment\t-\t" + std::string(40, 'p') +
           "\t-\tC\n"},
      {"too many fields", "progid\ta\tb\tc\td\te\tf\tg\th\ti\n"},
      {"empty field", "progid\t\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}\n"},
      {"control character", "progid\tA\x01\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}\n"},
      {"bad version", "typelib\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A70}\t1.x\tserver\tLib\n"},
      {"version past 16 bits", "typelib\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A70}\t70000.0\ts\tL\n"},
  };
  for (const auto& b : bad) {
    // The bad line between two good ones: it alone is left out, and named.
    com::store::Store store;
    std::string error;
    std::vector<std::string> skipped;
    ASSERT_TRUE(com::store::parseStore(good + b.text + good, &store, &error, &skipped)) << b.what;
    // The good block stands before and after the bad line, so two of each entry prove that reading
    // went on behind it. They also show that the parser keeps repeated entries instead of merging
    // them.
    EXPECT_EQ(store.progIds.size(), 2u) << b.what;
    EXPECT_EQ(store.typeLibraries.size(), 2u) << b.what;
    EXPECT_TRUE(store.classes.empty()) << b.what;
    ASSERT_EQ(skipped.size(), 1u) << b.what;
    // rfind with start position 0 can match only at the beginning, so this is a test for the
    // prefix.
    EXPECT_EQ(skipped[0].rfind("line 5: ", 0), 0u) << b.what << ": " << skipped[0];
  }
  // The whole text is refused only past its bounds.
  com::store::Store store;
  std::string error;
  std::string many;
  // The bound is inclusive, so the text holds exactly one entry more than kMaxEntries. Each line
  // is valid by itself, which leaves the number of entries as the only reason to refuse.
  for (size_t i = 0; i <= com::store::kMaxEntries; ++i)
    many += "progid\tP" + std::to_string(i) + "\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A80}\n";
  EXPECT_FALSE(com::store::parseStore(many, &store, &error));
  // A store that does not read is reported, never taken as empty.
  StoreFolder folder;
  folder.write(many);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_Counter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            REGDB_E_READREGDB);
  std::string registerError;
  // Registering has to read the store before it can write it. If it took an unreadable store as
  // empty, it would replace all entries with its own, so it must fail and leave the file alone.
  EXPECT_EQ(com::registerServerByName("com_test_server", false, &registerError), REGDB_E_READREGDB);
  EXPECT_EQ(folder.text(), many);  // left as it was
}

// The 40 letters make the ProgID one byte too long. Creating another class must still work, and
// the next rewrite of the store no longer contains the entry that was left out.
TEST(ComRegistration, AnEntryOverTheProgIdLimitHidesNoOtherClassAndUnregisteringDropsIt) {
  StoreFolder folder;
  const std::string longLine =
      "progid\t" + std::string(40, 'L') + "\t{6B1F0C2A-3D4E-4F50-8A1B-2C3D4E5F6A99}\n";
  ASSERT_EQ(run(comregsvr() + " com_test_server >/dev/null 2>&1"), 0);
  folder.write(longLine + folder.text());
  vela_test::TraceCapture trace("ERROR");
  HRESULT hr;
  com::ComScript counter = com::ComScript::create(u"ComTest.Counter", &hr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_TRUE(counter.valid());
  std::string lines;
  for (const std::string& line : trace.lines()) lines += line + "\n";
  EXPECT_NE(lines.find("entry left out: line 1: ProgID too long"), std::string::npos) << lines;
  ASSERT_EQ(run(comregsvr() + " -u com_test_server >/dev/null 2>&1"), 0);
  EXPECT_EQ(folder.text().find(std::string(40, 'L')), std::string::npos) << folder.text();
}

// A server in this program whose class has a ProgID one byte too long.
TEST(ComRegistration, RegistrationRefusesAProgIdTheStoreCannotHold) {
  StoreFolder folder;
  folder.write("# kept\n");
  const std::string progId(39, 'P');  // with ".1" the versioned one is 41 bytes
  // The copy stores only a pointer to the characters of progId, so that string has to outlive each
  // use of the copy.
  com::CoclassInfo tooLong = COMTESTLib::coclass::Counter();
  tooLong.progId = progId.c_str();
  // Registration needs a create function in the class list but no object, so this one only clears
  // the out pointer and declines.
  com::CreateFunction none = [](com::Module&, IUnknown*, REFIID, void** out) -> HRESULT {
    *out = nullptr;
    return E_NOTIMPL;
  };
  com::Module module("com_tests", COMTESTLib::library(), {{&tooLong, none}},
                     com::ServedClasses::kEveryListed);
  vela_test::TraceCapture trace("ERROR");
  EXPECT_EQ(module.registerServer(), SELFREG_E_CLASS);
  // The comment line is still there alone, so the refusal came before anything was written.
  EXPECT_EQ(folder.text(), "# kept\n");
  bool traced = false;
  for (const std::string& line : trace.lines())
    traced = traced || line.find("not registered") != std::string::npos;
  EXPECT_TRUE(traced);
  // The module was given the address of this record, so the new name takes effect without building
  // another module. The same module now registers, which leaves the length of the ProgID as the
  // only cause of the first failure.
  tooLong.progId = "ComTest.Short";
  EXPECT_EQ(module.registerServer(), S_OK);
  EXPECT_NE(folder.text().find("ComTest.Short.1"), std::string::npos);
}

// Each process registers its server 25 times while the other does the same. Without the lock
// around reading and writing, one process could write back a store it read before the other's
// entry arrived, and that entry would be lost.
TEST(ComRegistration, TwoProcessesRegisteringAtOnceBothLand) {
  StoreFolder folder;
  // Serves as a format string: the server name replaces %s. The exit in the loop ends the
  // surrounding subshell at the first failed registration, which gives that subshell a failing
  // code.
  const std::string loop =
      "i=0; while [ $i -lt 25 ]; do " + comregsvr() + " %s >/dev/null || exit 1; i=$((i+1)); done";
  char first[512], second[512];
  std::snprintf(first, sizeof first, loop.c_str(), "com_test_server");
  std::snprintf(second, sizeof second, loop.c_str(), "com_second_server");
  // Both loops run in the background, and each is waited for by its process id. The joined waits
  // make the whole command fail if either loop did, which a plain wait would hide.
  ASSERT_EQ(run(std::string("(") + first + ") & a=$!; (" + second + ") & b=$!; wait $a && wait $b"),
            0);
  com::store::Store store;
  ASSERT_EQ(com::store::readStore(&store), S_OK);
  EXPECT_NE(store.findProgId("ComTest.Counter.1"), nullptr);
  EXPECT_NE(store.findProgId("ComSecond.Echo.2"), nullptr);
  EXPECT_NE(store.findProgId("ComSecond.Echo"), nullptr);
  // One class comes from the first server and two, Echo and Quiet, from the second.
  EXPECT_EQ(store.classes.size(), 3u);  // the second server serves its class not marked creatable
  EXPECT_EQ(store.typeLibraries.size(), 2u);
  HRESULT hr;
  // Entries in the store alone do not show that the second server can be loaded, so an object is
  // created and a text is sent through it and back.
  com::ComScript echo = com::ComScript::create(u"ComSecond.Echo", &hr);
  ASSERT_EQ(hr, S_OK);
  com::Variant echoed;
  ASSERT_EQ(echo.call(u"Echo", {com::Variant::ofText(u"both")}, &echoed), S_OK);
  EXPECT_EQ(com::bstrView(echoed.bstrVal), u"both");
  com::ComScript quiet = com::ComScript::create(u"ComSecond.Quiet.1", &hr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_TRUE(quiet.valid());
}

}  // namespace
}  // namespace comtest
