// The export, import and delete programs run as processes against private
// slapd servers and LDIF files: a namespace with every definition kind
// goes out, is removed and comes back equal; failures end with exit code 1
// and leave nothing half-imported; the password is never printed.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/repository_base.h"
#include "harness/run_harness.h"
#include "slapd/definition_fixtures.h"
#include "slapd_test/slapd_server.h"
#include "vela_test/other_user.h"
#include "vela_test/small_disk.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/error.h"

namespace {

constexpr const char* kPassword = "tools-secret-41";

// The user attributes of every entry below the repository root, entries
// and their lines sorted, so that two directories compare by content.
std::string dumpEntries(const slapd_test::SlapdSettings& server) {
  const std::string command = "ldapsearch -x -LLL -o ldif-wrap=no -H " + server.url + " -D " +
                              server.rootDn + " -w " + server.rootPassword +
                              " -b dc=Namespace,dc=Vela,dc=test 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[4096];
  for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
    text.append(buffer, n);
  std::vector<std::string> entries;
  std::istringstream in(text);
  std::vector<std::string> lines;
  const auto flush = [&] {
    std::sort(lines.begin(), lines.end());
    std::string entry;
    for (const std::string& line : lines) entry += line + "\n";
    if (!entry.empty()) entries.push_back(entry);
    lines.clear();
  };
  for (std::string line; std::getline(in, line);) line.empty() ? flush() : lines.push_back(line);
  flush();
  std::sort(entries.begin(), entries.end());
  std::string all;
  for (const std::string& entry : entries) all += entry + "\n";
  return all;
}

class ToolsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vobInitMsgFormatApi();
    server = new slapd_test::SlapdServer(kPassword);
    ASSERT_EQ(slapd_test::ldapModify(server->settings(), harness::kBase, true), 0);
    setenv("PYLNODENAME", "none", 1);
    try {
      std::unique_ptr<VobStanzaDir> dir(
          VobStanzaDir::makeInterface(nullptr, "", server->url() + "/" + harness::kContext,
                                      server->settings().rootDn, kPassword));
      dir->setUtilMode(true);
      fixtures::store(*dir);
      const VobId sub = VobNamespaceDomain::getInstance().parseId(u":fixtures.sub");
      std::unique_ptr<VobStanza> nsStanza = sub.domain().createStanza(sub, "320");
      nsStanza->setDescription(u"inner namespace");
      dir->add(*nsStanza);
      const VobId old = VobDataDefDomain::getInstance().parseId(u":fixtures.sub:old");
      std::unique_ptr<VobStanza> stanza = old.domain().createStanza(old, "320");
      static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<String format=\"text\"/>");
      stanza->setCompatVersion(u"310");
      stanza->setDescription(u"about \u00e4");
      dir->add(*stanza);
    } catch (const VobError& error) {
      FAIL() << error.getErrorMessage();
    }
  }
  static void TearDownTestSuite() { delete server; }

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("vobtools-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static std::vector<std::string> ldap(std::vector<std::string> args,
                                       const std::string& password = kPassword) {
    const std::vector<std::string> conn{
        "-h",   "127.0.0.1",       "-p", std::to_string(server->port()),
        "-ctx", harness::kContext, "-D", server->settings().rootDn,
        "-w",   password};
    args.insert(args.begin(), conn.begin(), conn.end());
    return args;
  }
  // A new LDIF store holding only the repository's base entries.
  std::vector<std::string> emptyLdif(std::vector<std::string> args) const {
    const std::string store = folder + "/store.ldif";
    if (!std::filesystem::exists(store)) harness::writeEmptyStore(store);
    const std::vector<std::string> conn{"-ldif", store, "-ctx", harness::kContext};
    args.insert(args.begin(), conn.begin(), conn.end());
    return args;
  }
  static harness::Result run(const char* name, const std::vector<std::string>& args,
                             const std::string& input = {}, const std::string& workDir = {}) {
    harness::Result result =
        harness::runProgram(harness::toolPath(name), args, {"PYLNODENAME=none"}, input, workDir);
    EXPECT_EQ(result.out.find(kPassword), std::string::npos) << result.out;
    return result;
  }

  static slapd_test::SlapdServer* server;
  std::string folder;
};
slapd_test::SlapdServer* ToolsTest::server = nullptr;

// One export, delete and import of the namespace "fixtures"; the export
// file's text.
std::string cycle(const std::function<harness::Result(const char*, std::vector<std::string>)>& run,
                  const std::string& file) {
  harness::Result exported = run("vobexp", {"-ns", "fixtures", "-f", file});
  EXPECT_EQ(exported.code, 0) << exported.out;
  EXPECT_NE(exported.out.find("\nnamespace retrieved      fixtures\n"), std::string::npos)
      << exported.out;
  EXPECT_NE(exported.out.find("\nmessage format retrieved fixtures.sub:old\n"), std::string::npos);
  EXPECT_NE(exported.out.find("Export has finished successfully\n"), std::string::npos);
  EXPECT_EQ(exported.out.find("errors found"), std::string::npos);

  harness::Result deleted = run("vobdel", {"-ns", "fixtures"});
  EXPECT_EQ(deleted.code, 0) << deleted.out;
  EXPECT_NE(deleted.out.find("namespace deleted        fixtures ( "), std::string::npos)
      << deleted.out;

  harness::Result imported = run("vobimp", {"-f", file, "-q"});
  EXPECT_EQ(imported.code, 0) << imported.out;
  EXPECT_EQ(imported.out.find(" added "), std::string::npos) << "-q prints no entry lines";
  EXPECT_NE(imported.out.find("Import has finished successfully\n"), std::string::npos);
  return harness::readFile(file);
}

// The fixtures were stored as raw texts; the first import stores them as
// the importer writes every definition, and from then on a cycle changes
// nothing.
TEST_F(ToolsTest, ExportDeleteImportGivesTheSameEntriesAndFile) {
  const auto viaLdap = [](const char* name, std::vector<std::string> args) {
    return run(name, ldap(std::move(args)));
  };
  const std::string first = cycle(viaLdap, folder + "/first.xml");
  for (const char* kind : {"<MessageFormats>", "<MessageMaps>", "<XmlEntities>", "<XmlSchemas>",
                           "<FunctionLibraries>", "version=\"310\""})
    EXPECT_NE(first.find(kind), std::string::npos) << kind;
  const std::string entries = dumpEntries(server->settings());
  ASSERT_NE(entries.find("cn=amount"), std::string::npos) << entries;
  ASSERT_NE(entries.find("mdrtype: Group"), std::string::npos) << entries;

  const std::string second = cycle(viaLdap, folder + "/second.xml");
  EXPECT_EQ(second, first);
  EXPECT_EQ(dumpEntries(server->settings()), entries);

  // The same file through standard input into an empty LDIF store.
  harness::Result intoLdif = run("vobimp", emptyLdif({}), folder + "/first.xml");
  ASSERT_EQ(intoLdif.code, 0) << intoLdif.out;
  harness::Result fromLdif = run("vobexp", emptyLdif({"-ns", "fixtures", "-q"}));
  ASSERT_EQ(fromLdif.code, 0) << fromLdif.out;
  EXPECT_NE(fromLdif.out.find(first), std::string::npos) << fromLdif.out;
}

// The counts of a whole namespace, single definitions and the root.
TEST_F(ToolsTest, DeleteCountsLeafFirstAndKeepsTheRoot) {
  const std::string text = folder + "/in.xml";
  std::ofstream(text) << "<VelaDirectory><Namespace name=\"d\"><MessageFormats>"
                         "<String name=\"s\" format=\"text\"/><Group name=\"g\" type=\"implied\"/>"
                         "</MessageFormats><Namespace name=\"e\"><MessageMaps/></Namespace>"
                         "</Namespace><Namespace name=\"f\"/></VelaDirectory>";
  ASSERT_EQ(run("vobimp", emptyLdif({"-f", text})).code, 0);

  harness::Result single = run("vobdel", emptyLdif({"-ns", "d", "-mf", "s", "-s0"}));
  ASSERT_EQ(single.code, 0) << single.out;
  EXPECT_NE(single.out.find("\nmessage format deleted   d:s\n\nDelete has finished successfully\n"
                            "     1 entries deleted\n"),
            std::string::npos)
      << single.out;

  // A namespace that does not exist is named, with exit code 1.
  for (const char* tool : {"vobdel", "vobexp"}) {
    harness::Result missing = run(tool, emptyLdif({"-ns", "d.nothing"}));
    EXPECT_EQ(missing.code, 1) << tool;
    EXPECT_NE(missing.out.find("ERROR: VOBRC_UNKNOWN_OBJECT"), std::string::npos) << tool;
    EXPECT_NE(missing.out.find("\nNamespace ':d.nothing' does not exist\n"), std::string::npos)
        << tool << missing.out;
    EXPECT_EQ(missing.out.find("successfully"), std::string::npos) << tool << missing.out;
  }

  // Everything below the root goes; the root and its context stay.
  harness::Result all = run("vobdel", emptyLdif({"-all", "*"}));
  ASSERT_EQ(all.code, 0) << all.out;
  EXPECT_NE(all.out.find("namespace deleted        d ( "), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("namespace deleted        f\n"), std::string::npos) << all.out;
  harness::Result rest = run("vobexp", emptyLdif({"-q"}));
  ASSERT_EQ(rest.code, 0) << rest.out;
  EXPECT_NE(
      rest.out.find("<VelaDirectory xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>"),
      std::string::npos)
      << rest.out;
  EXPECT_NE(rest.out.find("     0 entries retrieved\n"), std::string::npos);
}

// A file that breaks after good entries stores none of them: an unknown
// element, or a definition or namespace whose empty name would make an
// entry of the container's own DN.
TEST_F(ToolsTest, FailedImportLeavesNothingBehind) {
  struct Case {
    const char* body;
    const char* error;
  };
  const char* good = "<MessageFormats><String name=\"s\" format=\"text\"/></MessageFormats>";
  const Case cases[] = {
      {"<Unknown/>", "Unexpected [Element]:Unknown"},
      {"<MessageFormats><String name=\"\" format=\"text\"/></MessageFormats>",
       "VOBRC_INVALID_IDSTR  Pos(0) ErrorType(ERROR),\nEmpty name, found in: message format 'h:' "
       "(cn=,dc=MessageFormat,dc=Metadata,cn=h,dc=Namespace)\n"},
      {"<Namespace name=\"\"><MessageFormats><String name=\"t\" format=\"text\"/>"
       "</MessageFormats></Namespace>",
       "Empty name, found in: namespace 'h.' (cn=,cn=h,dc=Namespace)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string text = folder + "/bad.xml";
    std::ofstream(text) << "<VelaDirectory><Namespace name=\"h\">" << good << c.body
                        << "</Namespace></VelaDirectory>";
    harness::Result bad = run("vobimp", emptyLdif({"-f", text}));
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("ERROR: "), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find(c.error), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("Import has finished with error\n     0 entries added\n"),
              std::string::npos)
        << bad.out;
    harness::Result after = run("vobexp", emptyLdif({"-ns", "h", "-q"}));
    EXPECT_EQ(after.code, 1);
    EXPECT_NE(after.out.find("Namespace ':h' does not exist"), std::string::npos) << after.out;
  }
}

// A code page no converter knows, or a multibyte one the record engine
// refuses, is stored as it stands, but named with its definition, for no
// record of it could ever be converted; known single-byte pages and
// "native", in any case, give no warning.
TEST_F(ToolsTest, ImportNamesCodepagesNoConverterKnows) {
  const std::string path = folder + "/pages.xml";
  std::ofstream(path)
      << "<VelaDirectory xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
         "<Namespace name=\"h\"><MessageFormats>"
         "<Group name=\"g\" type=\"fixedWidth\" codepage=\"IBM-871\"><items><item name=\"t\">"
         "<definition rdf:parseType=\"Inline\"><String format=\"text\" width=\"2\" "
         "codepage=\"no-such-page\"/></definition></item><item name=\"u\">"
         "<definition rdf:parseType=\"Inline\"><String format=\"text\" width=\"2\" "
         "codepage=\"NATIVE\"/></definition></item><item name=\"v\">"
         "<definition rdf:parseType=\"Inline\"><String format=\"text\" width=\"2\" "
         "codepage=\"utf-8\"/></definition></item></items></Group>"
         "<Group name=\"k\" type=\"fixedWidth\" codepage=\"ibm-037\"><items><item name=\"t\">"
         "<definition rdf:parseType=\"Inline\"><String format=\"text\" width=\"2\" "
         "codepage=\"windows-1252\"/></definition></item></items></Group>"
         "</MessageFormats></Namespace></VelaDirectory>";
  const harness::Result imported = run("vobimp", emptyLdif({"-f", path}));
  EXPECT_EQ(imported.code, 0) << imported.out;
  const size_t totals =
      imported.out.find("\nImport has finished successfully\n     3 entries added\n");
  ASSERT_NE(totals, std::string::npos) << imported.out;
  struct Warned {
    const char* page;
    const char* refusal;
  };
  const Warned warned[] = {{"IBM-871", "Unsupported codepage"},
                           {"no-such-page", "Unsupported codepage"},
                           {"utf-8", "Multibyte codepages are not supported"}};
  for (const Warned& w : warned) {
    const std::string named = std::string("\nWARNING: ") + w.refusal + ": \"" + w.page +
                              "\" in ':h:g': no record of it can be converted.\n";
    EXPECT_LT(imported.out.find(named), totals) << imported.out;
  }
  size_t warnings = 0;
  for (size_t at = imported.out.find("WARNING:"); at != std::string::npos;
       at = imported.out.find("WARNING:", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 3u) << imported.out;
  const harness::Result exported = run("vobexp", emptyLdif({"-ns", "h", "-q"}));
  EXPECT_EQ(exported.code, 0) << exported.out;
  EXPECT_NE(exported.out.find("codepage=\"IBM-871\""), std::string::npos) << exported.out;
}

// A definition the repository's loader would refuse at use is stored as
// it stands, so that any export imports again, and is named with the
// reason before the totals; the good definition beside it is stored too.
// A file of good definitions gives no warning.
TEST_F(ToolsTest, ImportNamesWhatTheLoaderRefuses) {
  struct Case {
    const char* definitions;
    const char* name;
    const char* why;
  };
  const Case cases[] = {
      {"<MessageFormats><Group name=\"g\" type=\"fixedWidth\"><items><item name=\"p\">"
       "<definition rdf:parseType=\"Inline\"><Number format=\"binary\" "
       "presentation=\"packedDecimal\" numberOfDigits=\"32\"/></definition></item></items>"
       "</Group></MessageFormats>",
       "g", "exceed decimal places limit (31)"},
      {"<MessageFormats><Record name=\"r\"/></MessageFormats>", "r",
       "Unknown message format type: 'Record'"},
      {"<MessageFormats><Number name=\"n\" format=\"binary\" presentation=\"int32\" "
       "width=\"3\"/></MessageFormats>",
       "n", "property 'width' error: not supported"},
      {"<MessageFormats><String name=\"w\" format=\"text\" width=\"abc\"/></MessageFormats>", "w",
       "invalid integer number: (abc)"},
      {"<MessageMaps><Map name=\"m\" source=\":h:s\" target=\":h:s\" bogus=\"1\"/>"
       "</MessageMaps>",
       "m", "unexpected property 'bogus'"},
      {"<XmlSchemas><XmlSchema name=\"x\"/></XmlSchemas>", "x",
       "property 'document' error: 'invalid document structure"},
      {"<MessageFormats><XmlDocument name=\"e\" docName=\"e\" encoding=\"no-such\"/>"
       "</MessageFormats>",
       "e", "Invalid 'encoding' value: 'No code page is named no-such.'"},
  };
  const std::string good = "<MessageFormats><String name=\"s\" format=\"text\"/></MessageFormats>";
  const auto import = [&](const std::string& definitions) {
    const std::string path = folder + "/in.xml";
    std::ofstream(path)
        << "<VelaDirectory xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<Namespace name=\"h\">"
        << good << definitions << "</Namespace></VelaDirectory>";
    std::filesystem::remove(folder + "/store.ldif");
    return run("vobimp", emptyLdif({"-f", path}));
  };
  for (const Case& c : cases) {
    const harness::Result imported = import(c.definitions);
    EXPECT_EQ(imported.code, 0) << c.name << imported.out;
    const std::string named = std::string("\nWARNING: Invalid object: ':h:") + c.name + "'\n\t";
    const size_t warning = imported.out.find(named);
    const size_t totals =
        imported.out.find("\nImport has finished successfully\n     3 entries added\n");
    ASSERT_NE(warning, std::string::npos) << imported.out;
    ASSERT_NE(totals, std::string::npos) << imported.out;
    const size_t why = imported.out.find(c.why, warning);
    EXPECT_LT(why, totals) << imported.out;
    EXPECT_EQ(imported.out.find("WARNING:", warning + named.size()), std::string::npos)
        << imported.out;

    const harness::Result exported = run("vobexp", emptyLdif({"-ns", "h", "-q"}));
    EXPECT_EQ(exported.code, 0) << exported.out;
    EXPECT_NE(exported.out.find("name=\"s\""), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find(std::string("name=\"") + c.name + "\""), std::string::npos)
        << exported.out;
  }
  const harness::Result fine = import("");
  EXPECT_EQ(fine.code, 0) << fine.out;
  EXPECT_EQ(fine.out.find("WARNING"), std::string::npos) << fine.out;
  EXPECT_NE(fine.out.find("Import has finished successfully\n     2 entries added\n"),
            std::string::npos)
      << fine.out;
}

// A store that does not hold the repository's root (no context record
// names one, or the file is not the repository's at all) is named by the
// root's DN, and the run fails: nothing was selected, none of it is done.
TEST_F(ToolsTest, AStoreWithoutTheRootIsNamedAndFails) {
  const std::string noContext = folder + "/nocontext.ldif";
  std::ofstream(noContext) << "dn: dc=test\nobjectclass: domain\ndc: test\n\n";
  const std::string junk = folder + "/junk.ldif";
  std::ofstream(junk, std::ios::binary) << std::string("\x01\xfe\x7f:\n\xff\n\n", 8);
  for (const std::string& store : {noContext, junk})
    for (const char* tool : {"vobexp", "vobdel"}) {
      const harness::Result result = run(tool, {"-ldif", store, "-all", "*", "-q"});
      EXPECT_EQ(result.code, 1) << tool << " " << store << result.out;
      EXPECT_NE(result.out.find("ERROR: VOBRC_UNKNOWN_OBJECT"), std::string::npos) << result.out;
      EXPECT_NE(result.out.find("\nThe repository root 'dc=Vela,dc=example,dc=com' does not "
                                "exist\n"),
                std::string::npos)
          << tool << " " << store << result.out;
      EXPECT_EQ(result.out.find("Internal error"), std::string::npos) << result.out;
      EXPECT_EQ(result.out.find("successfully"), std::string::npos) << result.out;
    }
}

// Imports into one LDIF store at the same time, each of its own namespace:
// every one that says it succeeded is in the store afterwards.
TEST_F(ToolsTest, ImportsRunningAtOnceIntoOneStoreKeepEveryEntry) {
  constexpr int kImports = 6;
  std::vector<harness::Result> results(kImports);
  std::vector<std::thread> runs;
  for (int i = 0; i < kImports; ++i) {
    const std::string text = folder + "/at" + std::to_string(i) + ".xml";
    std::ofstream(text) << "<VelaDirectory><Namespace name=\"at" << i << "\"><MessageFormats>"
                        << "<String name=\"s\" format=\"text\"/></MessageFormats></Namespace>"
                           "</VelaDirectory>";
  }
  harness::writeEmptyStore(folder + "/store.ldif");
  for (int i = 0; i < kImports; ++i)
    runs.emplace_back([&, i] {
      results[i] = run("vobimp", emptyLdif({"-f", folder + "/at" + std::to_string(i) + ".xml"}));
    });
  for (std::thread& t : runs) t.join();
  for (int i = 0; i < kImports; ++i) {
    EXPECT_EQ(results[i].code, 0) << results[i].out;
    const harness::Result exported =
        run("vobexp", emptyLdif({"-ns", "at" + std::to_string(i), "-q"}));
    EXPECT_EQ(exported.code, 0) << "at" << i << ": " << exported.out;
    EXPECT_NE(exported.out.find("     2 entries retrieved\n"), std::string::npos)
        << "at" << i << ": " << exported.out;
  }
}

// A store its owner made read-only, or one in a folder made read-only, is
// refused, not replaced by a new file, and nothing is left beside it.
TEST_F(ToolsTest, AReadOnlyStoreIsRefusedAndKeptAsItWas) {
  struct ReadOnly {
    const char* what;
    mode_t store;
    mode_t folder;
    const char* said;  // a store read-only is refused at once, a folder when it is written
  };
  for (const ReadOnly& c : {ReadOnly{"store", 0444, 0755, "Insufficient access"},
                            ReadOnly{"folder", 0644, 0555, "can not disconnect"}}) {
    SCOPED_TRACE(c.what);
    const std::string place = folder + "/" + c.what;
    std::filesystem::create_directories(place);
    const std::string store = place + "/store.ldif";
    harness::writeEmptyStore(store);
    const std::string text = folder + "/ro.xml";
    std::ofstream(text) << "<VelaDirectory><Namespace name=\"ro\"/></VelaDirectory>";
    std::string program = harness::toolPath("vobimp");
    // A checkout in a folder only its owner may enter: the tool as another
    // user runs from a mirror that user can reach.
    const vela_test::ReachableBuild reachable({program});
    std::vector<std::string> args{"-ldif", store, "-ctx", harness::kContext, "-f", text};
    if (geteuid() == 0) {
      // Permission bits do not bind root: the tool runs as a user they bind,
      // the owner of the folder and the store.
      const passwd* user = getpwnam("nobody");
      ASSERT_NE(user, nullptr);
      ASSERT_EQ(chown(place.c_str(), user->pw_uid, user->pw_gid), 0);
      ASSERT_EQ(chown(store.c_str(), user->pw_uid, user->pw_gid), 0);
      if (const std::string why = reachable.unreachableBy(user->pw_uid, user->pw_gid); !why.empty())
        GTEST_SKIP() << why;
      args.insert(args.begin(), {"--reuid=nobody", "--regid=" + std::to_string(user->pw_gid),
                                 "--clear-groups", reachable.path(program)});
      program = "/usr/bin/setpriv";
    }
    ASSERT_EQ(chmod(store.c_str(), c.store), 0);
    ASSERT_EQ(chmod(place.c_str(), c.folder), 0);
    const std::string before = harness::readFile(store);
    const harness::Result refused = harness::runProgram(program, args, {"PYLNODENAME=none"});
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_NE(refused.out.find(c.said), std::string::npos) << refused.out;
    // A save that fails names the store and the system's reason.
    if (c.folder == 0555) {
      // The store's path as the tool's URL gave it, which may double the root's slash.
      const size_t said = refused.out.find("can not disconnect, Operations error: /");
      EXPECT_NE(said, std::string::npos) << refused.out;
      EXPECT_NE(refused.out.find(store + ": Permission denied", said), std::string::npos)
          << refused.out;
    }
    EXPECT_EQ(refused.out.find("successfully"), std::string::npos) << refused.out;
    EXPECT_EQ(harness::readFile(store), before);
    struct stat info {};
    ASSERT_EQ(stat(store.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.store);
    size_t names = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(place)) ++names;
    EXPECT_EQ(names, 1u) << "nothing beside the store";
    ASSERT_EQ(chmod(place.c_str(), 0755), 0);
  }
}

struct RelativeStore {
  const char* nameSpace;
  bool fromParent;  // else from the store's own folder
};

// A relative -ldif path names the store from the program's current folder.
TEST_F(ToolsTest, ARelativeLdifPathIsTakenFromTheCurrentFolder) {
  harness::writeEmptyStore(folder + "/store.ldif");
  const std::filesystem::path here(folder);
  const RelativeStore cases[] = {{"here", false}, {"below", true}};
  for (const RelativeStore& c : cases) {
    const std::string text = folder + "/" + c.nameSpace + ".xml";
    std::ofstream(text) << "<VelaDirectory><Namespace name=\"" << c.nameSpace
                        << "\"/></VelaDirectory>";
    const std::string workDir = c.fromParent ? here.parent_path().string() : folder;
    const std::string store =
        c.fromParent ? (here.filename() / "store.ldif").string() : "store.ldif";
    const harness::Result imported =
        run("vobimp", {"-ldif", store, "-ctx", harness::kContext, "-f", text}, {}, workDir);
    EXPECT_EQ(imported.code, 0) << c.nameSpace << ": " << imported.out;
    EXPECT_NE(imported.out.find("Import has finished successfully\n     1 entries added\n"),
              std::string::npos)
        << imported.out;
    const harness::Result exported = run("vobexp", emptyLdif({"-ns", c.nameSpace, "-q"}));
    EXPECT_NE(exported.out.find("     1 entries retrieved\n"), std::string::npos)
        << c.nameSpace << ": " << exported.out;
  }
}

struct ExitCase {
  const char* tool;
  std::vector<std::string> args;
  int code;
  const char* printed;
};

TEST_F(ToolsTest, CommandLineAndRunErrorsExitWithOne) {
  const std::vector<ExitCase> cases = {
      {"vobimp", {"-?"}, 0, "\nUsage: vobimp [connection] [options]\n"},
      {"vobimp", {"-o", "--help"}, 0, "\nUsage: vobimp [connection] [options]\n"},
      {"vobimp", {"-h"}, 0, "\nUsage: vobimp [connection] [options]\n"},
      {"vobimp", {"-nocompat", "-compat", "310"}, 1, "ERROR: Unknown option '-compat'\n"},
      {"vobimp", {"-o", "-o"}, 1, "ERROR: Option 'o' has been already defined\n"},
      {"vobimp", {"-p", "38x"}, 1, "ERROR: Bad argument for option 'p'\n"},
      {"vobimp", {"-ldif", "x", "-h", "y"}, 1, "ERROR: Specify either -ldif or -h -p\n"},
      {"vobimp", {"-f"}, 1, "ERROR: Missed argument for option 'f' \n"},
      {"vobexp", {"-v", "-v"}, 1, "ERROR: Option 'v' has been already defined\n"},
      {"vobexp", {"-?"}, 0, "\nUsage: vobexp [connection] [filter]"},
      {"vobdel", {}, 1, "\nUsage: vobdel [connection] [filter] [options] \n"},
      {"vobdel", {"-s0", "-s0"}, 1, "ERROR: Option 's0' has been already defined\n"},
      {"vobdel", {"stray"}, 1, "ERROR: Unknown option 'stray'\n"},
  };
  for (const ExitCase& test : cases) {
    const harness::Result result = run(test.tool, test.args);
    EXPECT_EQ(result.code, test.code) << test.tool << " " << result.out;
    EXPECT_NE(result.out.find(test.printed), std::string::npos) << test.tool << result.out;
  }

  // Run-time failures: a missing input, an unwritable output, a refused bind.
  harness::Result noFile = run("vobimp", emptyLdif({"-f", folder + "/none.xml"}));
  EXPECT_EQ(noFile.code, 1);
  EXPECT_NE(noFile.out.find("Import has finished with error\n"), std::string::npos) << noFile.out;
  harness::Result noFolder = run("vobexp", emptyLdif({"-f", folder + "/no/such.xml", "-q"}));
  EXPECT_EQ(noFolder.code, 1);
  EXPECT_NE(noFolder.out.find("Cannot write the XML document"), std::string::npos) << noFolder.out;
  EXPECT_NE(noFolder.out.find("Export has finished with error\n"), std::string::npos);
  // The wrong password holds the right one, which run() looks for.
  harness::Result refused = run("vobexp", ldap({"-q"}, std::string(kPassword) + "x"));
  EXPECT_EQ(refused.code, 1) << refused.out;
  EXPECT_NE(refused.out.find("ERROR: "), std::string::npos);
  EXPECT_EQ(refused.out.find("Export has finished"), std::string::npos) << refused.out;
}

}  // namespace
