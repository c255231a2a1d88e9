// The type library's compiled tables against its data file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "com/type_library.h"
#include "velaxlib.h"

namespace {

// Every "NAME = value" line and every member "DISPID kind Name" line of the
// data file against the compiled tables.
TEST(TypeLibrary, TablesMatchTheDataFile) {
  std::ifstream file(PYLX_TYPELIB_FILE);
  // Nothing below makes sense without the file, so the test ends here and prints the path it
  // tried.
  ASSERT_TRUE(file) << PYLX_TYPELIB_FILE;
  std::map<std::string, int64_t> values;
  // The vector keeps the members in file order. They are compared with the compiled table position
  // by position, so the order is part of what is tested.
  std::map<std::string, std::vector<std::pair<int, std::string>>> members;
  // Takes decimal and 0x numbers, with an optional minus sign. The line must be indented and hold
  // nothing after the number, or it is passed over.
  const std::regex value(R"(^\s+(VELA_\w+) = (-?(0x[0-9A-Fa-f]+|\d+))\s*$)");
  // The number may be negative, as the standard DISPIDs are. Matching stops at the opening
  // parenthesis, so the parameters are neither read nor compared.
  const std::regex member(R"(^\s+(-?\d+) (get|put|putref|method) (\w+)\()");
  const std::regex interfaceLine(R"(^interface (\w+) )");
  // The last interface line seen; member lines are filed under it until the next one, so the file
  // must give an interface before its members.
  std::string line, current;
  size_t enums = 0, interfaces = 0, coclasses = 0;
  while (std::getline(file, line)) {
    std::smatch m;
    if (line.rfind("enum ", 0) == 0) ++enums;
    if (line.rfind("coclass ", 0) == 0) ++coclasses;
    if (std::regex_search(line, m, interfaceLine)) {
      current = m[1];
      ++interfaces;
      // Makes the entry even if no member line follows, as for an interface with no members.
      members[current];
    } else if (std::regex_search(line, m, value)) {
      // Base 0 lets the prefix choose: "0x10" reads as 16 and "10" as 10. A decimal number written
      // with a leading zero would be read as octal.
      values[m[1]] = std::stoll(m[2], nullptr, 0);
    } else if (std::regex_search(line, m, member)) {
      // Kind and name are joined by one space, for example "put Type"; the comparison below cuts
      // the name off again at that space.
      members[current].emplace_back(std::stoi(m[1]), std::string(m[2]) + " " + std::string(m[3]));
    }
  }
  const com::TypeLibraryInfo& lib = VELAXLib::library();
  // These fixed numbers check the reading itself. If the file's layout changed and the prefixes or
  // the interface pattern no longer matched, the counts would fail here, before any table is
  // compared with a half-read file.
  EXPECT_EQ(enums, 40u);
  EXPECT_EQ(interfaces, 49u);
  EXPECT_EQ(coclasses, 41u);
  ASSERT_EQ(lib.enumCount, enums);
  ASSERT_EQ(lib.interfaceCount, interfaces);
  ASSERT_EQ(lib.coclassCount, coclasses);
  size_t compared = 0;
  for (uint16_t e = 0; e < lib.enumCount; ++e)
    for (uint16_t i = 0; i < lib.enums[e].memberCount; ++i) {
      const com::EnumMemberInfo& info = lib.enums[e].members[i];
      const std::u16string name16(info.name);
      // Copies each UTF-16 unit into one char, which is right only for ASCII names.
      const std::string name(name16.begin(), name16.end());
      // Must come before the lookup in the next line: operator[] would add a missing name with
      // value 0, and the size compared after the loops would then be wrong.
      ASSERT_EQ(values.count(name), 1u) << name;
      EXPECT_EQ(values[name], info.value) << name;
      ++compared;
    }
  // The loops prove that each compiled name is in the file. Equal totals prove the other
  // direction, that no name in the file is missing from the tables, as long as no compiled name
  // occurs twice.
  EXPECT_EQ(compared, values.size());
  // Three values written out here, so a mistake made alike in the file and in the tables still
  // shows. A name the file lacks would read as 0 and fail.
  EXPECT_EQ(values["VELA_RC_CANNOT_REDEFINE_DIR_ACCESS"], 150);
  EXPECT_EQ(values["VELA_CALLTYPE_OM_DIRSTOREITEM"], 528);
  EXPECT_EQ(values["VELA_ENVOS_OS400"], 0x08100000);
  for (uint16_t i = 0; i < lib.interfaceCount; ++i) {
    const com::InterfaceInfo& info = *lib.interfaces[i];
    const std::u16string name16(info.name);
    const auto& expected = members[std::string(name16.begin(), name16.end())];
    // Has to stop the test on a mismatch, since expected[m] below is not range checked. An
    // interface name the file does not know yields an empty list and fails here if the table gives
    // it members.
    ASSERT_EQ(info.memberCount, expected.size()) << std::string(name16.begin(), name16.end());
    for (uint16_t m = 0; m < info.memberCount; ++m) {
      EXPECT_EQ(info.members[m].id, expected[m].first);
      const std::u16string member16(info.members[m].name);
      // Only the name after the space is compared: "put Type" has its space at position 3, so the
      // text from position 4 is "Type". The kind before it is read but not tested.
      EXPECT_EQ(expected[m].second.substr(expected[m].second.find(' ') + 1),
                std::string(member16.begin(), member16.end()));
    }
  }
}

// The member count of every interface, as the server's interface table
// gives it.
TEST(TypeLibrary, EveryInterfaceHasItsMembers) {
  // Written out by hand and not read from the data file, so a member lost from both the file and
  // the tables is still noticed. Reading and writing one property count as two members. Whoever
  // adds a member or an interface has to change this list too.
  const std::map<std::string, int> expected = {{"IVelaBeRequest", 23},
                                               {"IVelaBeResponse", 34},
                                               {"IVelaBusinessElement", 27},
                                               {"IVelaBusinessElement1", 17},
                                               {"IVelaBusinessFlow", 4},
                                               {"IVelaBusinessService", 2},
                                               {"IVelaClient", 32},
                                               {"IVelaClient1", 19},
                                               {"IVelaClientRequest", 38},
                                               {"IVelaClientResponse", 24},
                                               {"IVelaConfig", 6},
                                               {"IVelaDirectoryAccess", 4},
                                               {"IVelaDirectoryAgent", 5},
                                               {"IVelaDirectoryAgent1", 6},
                                               {"IVelaDirectoryItem", 8},
                                               {"IVelaDirectoryItem1", 8},
                                               {"IVelaError", 10},
                                               {"IVelaError1", 10},
                                               {"IVelaEteInfo", 0},
                                               {"IVelaExcErrorData", 3},
                                               {"IVelaExceptionInfo", 11},
                                               {"IVelaExceptionMessage", 27},
                                               {"IVelaExceptionOptions", 17},
                                               {"IVelaGetOptions", 22},
                                               {"IVelaILSData", 4},
                                               {"IVelaLogInformation", 4},
                                               {"IVelaLogInformation1", 4},
                                               {"IVelaMessageInfo", 9},
                                               {"IVelaPublication", 39},
                                               {"IVelaReportOptions", 8},
                                               {"IVelaRetrieveOptions", 16},
                                               {"IVelaRoute", 20},
                                               {"IVelaRouteList", 9},
                                               {"IVelaSecurityDef", 1},
                                               {"IVelaStorable", 26},
                                               {"IVelaStorageQueue", 5},
                                               {"IVelaStorageQueue1", 6},
                                               {"IVelaStoreOptions", 8},
                                               {"IVelaSubject", 2},
                                               {"IVelaSubject1", 2},
                                               {"IVelaSubscription", 27},
                                               {"IVelaSyncpointDef", 2},
                                               {"IVelaSystemConfig", 7},
                                               {"IVelaThemeInfo", 13},
                                               {"IVelaTimestamp", 4},
                                               {"IVelaTrailer", 9},
                                               {"IVelaTrailerList", 9},
                                               {"IVelaWorkflow", 5},
                                               {"IVelaWorkflowService", 12}};
  const com::TypeLibraryInfo& lib = VELAXLib::library();
  // Equal sizes, and each compiled name found in the list, leave no listed interface without a
  // table unless a compiled name repeats.
  ASSERT_EQ(lib.interfaceCount, expected.size());
  for (uint16_t i = 0; i < lib.interfaceCount; ++i) {
    const std::u16string name16(lib.interfaces[i]->name);
    const std::string name(name16.begin(), name16.end());
    // Guards the lookup below, because at() throws on an unknown name and the message would not
    // say which one.
    ASSERT_EQ(expected.count(name), 1u) << name;
    EXPECT_EQ(lib.interfaces[i]->memberCount, expected.at(name)) << name;
  }
}

}  // namespace
