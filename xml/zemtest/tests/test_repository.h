// The repository the XML tool tests run against: an LDIF store in a folder
// of the test's own, filled by the import tool with record formats, an XML
// document definition over a stored XML Schema and the maps between them.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace ztest {

inline constexpr const char* kContext = "cn=ctx,dc=Context,dc=Vela,dc=test";

inline constexpr const char* kStore =
    "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
    "commonroot: dc=test\nnamespace: zt\nversion: 320\n\n";

// A record of two fixed-width texts, the XML document it converts to, a
// record of one repeated text, a variant (which the record parser
// refuses), and
// maps: the "_ConvertRaw" map of the record, a map by name, a map that does
// not compile, and one that calls a user function.
inline constexpr const char* kDefinitions =
    "<VelaDirectory><Namespace name=\"zt\"><MessageFormats>"
    "<String name=\"ID\" format=\"text\" width=\"4\"/>"
    "<String name=\"NAME\" format=\"text\" width=\"8\"/>"
    "<String name=\"TEXT\" format=\"text\"/>"
    "<Group name=\"REC\" type=\"fixedWidth\"><items><item name=\"id\" definition=\":zt:ID\"/>"
    "<item name=\"name\" definition=\":zt:NAME\"/></items></Group>"
    "<XmlDocument name=\"RECXML\" docName=\"REC\" xmlSchema=\"rec.xsd\"/>"
    "<Group name=\"LIST\" type=\"fixedWidth\"><items>"
    "<item name=\"ids\" definition=\":zt:ID\" occurs=\"3\"/></items></Group>"
    "<Variant name=\"CHOICE\"><items><item definition=\":zt:ID\"/></items></Variant>"
    "</MessageFormats><XmlSchemas><XmlSchema name=\"rec.xsd\"><document><![CDATA["
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"REC\">"
    "<xs:complexType><xs:sequence><xs:element name=\"id\" type=\"xs:string\"/>"
    "<xs:element name=\"name\" type=\"xs:string\"/></xs:sequence></xs:complexType>"
    "</xs:element></xs:schema>]]></document></XmlSchema></XmlSchemas><MessageMaps>"
    "<Map name=\"REC_ConvertRaw\" source=\":zt:REC\" target=\":zt:RECXML\" type=\"user\"/>"
    "<Map name=\"toXml\" source=\":zt:REC\" target=\":zt:RECXML\" type=\"user\"/>"
    "<Map name=\"broken\" source=\":zt:REC\" target=\":zt:RECXML\" type=\"user\"><actions>"
    "<action>id = nosuch</action></actions></Map>"
    "<Map name=\"shout\" source=\":zt:REC\" target=\":zt:TEXT\" type=\"user\"><actions>"
    "<action>#target = uflShout(id)</action></actions></Map>"
    "</MessageMaps></Namespace></VelaDirectory>";

inline std::string tool(const char* name) {
  std::string path = ZEM_TOOLS_BIN "/";
  path += name;
  return path;
}

// A folder named after the test, removed afterwards.
class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = (std::filesystem::temp_directory_path() /
              ("ztools-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/ffdc");
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(folder);
  }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder + "/" + name, std::ios::binary) << text;
  }
  std::string path(const std::string& name) const { return folder + "/" + name; }

  // Imports an export file into the store (absolute names: the tools take
  // them as given).
  void import(const std::string& store, const char* context, const std::string& content) {
    write("import.xml", content);
    const Outcome imported =
        run(tool("vobimp"), {"-q", "-ldif", path(store), "-ctx", context, "-f", path("import.xml")},
            {"PYLNODENAME=none"}, path("vobimp"));
    ASSERT_EQ(imported.code, 0) << imported.out << imported.err;
  }

  std::string folder;
  int step = 0;
};

// The repository store of the definitions above.
class RepositoryTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    write("store.ldif", kStore);
    import("store.ldif", kContext, kDefinitions);
  }
  std::vector<std::string> env() const {
    return {"PYLNODENAME=none", "PYLDIR=file://" + path("store.ldif") + "/" + kContext,
            "PYLFAILURETRACEDIR=" + path("ffdc")};
  }
  // zemtest in the folder, each run with output files of its own.
  Outcome zemtest(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
    return run(tool("zemtest"), args, env(), path("run" + std::to_string(++step)), input);
  }
};

}  // namespace ztest
