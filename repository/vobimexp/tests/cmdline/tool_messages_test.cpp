/*
 * Pins the exact wording of the messages that VobUtilityErrorMsg builds, since users and other
 * tests see these texts as they are. Most makers only place their arguments into fixed text. The
 * one for a missing namespace takes a parsed id and throws a VobError when given the root.
 */
#include <gtest/gtest.h>

#include "vobcore/impl/namespace_domain.h"
#include "vobtool/tool_messages.h"
#include "vobutil/error.h"

namespace {

TEST(ToolMessages, OptionMakers) {
  EXPECT_EQ(VobUtilityErrorMsg::optMissedArgument("f"), "Missed argument for option 'f' ");
  EXPECT_EQ(VobUtilityErrorMsg::optAlreadyDefined("ns"), "Option 'ns' has been already defined");
  EXPECT_EQ(VobUtilityErrorMsg::optUnknownOption("-x"), "Unknown option '-x'");
  EXPECT_EQ(VobUtilityErrorMsg::optBadArgument("p"), "Bad argument for option 'p'");
  EXPECT_EQ(VobUtilityErrorMsg::optMissedOption("f"), "Missed option 'f'");
  // Far longer than a usual switch, to show that the text is not cut to a fixed size.
  const std::string longOption(2000, 'o');
  EXPECT_EQ(VobUtilityErrorMsg::optUnknownOption(longOption),
            "Unknown option '" + longOption + "'");
  // Percent signs must come through unchanged, so the argument may not be used as a format string.
  EXPECT_EQ(VobUtilityErrorMsg::optUnknownOption("%s%%"), "Unknown option '%s%%'");
}

TEST(ToolMessages, JoinedMessages) {
  EXPECT_EQ(VobUtilityErrorMsg::extraFileList("%%"),
            "Only one file can be specified with -uri option or \n\"%%\" placeholder must be "
            "specified in -uri param");
  EXPECT_EQ(VobUtilityErrorMsg::mutualExclusiveParams("-dtd", "-xmlschema"),
            "Mutual exclusive switches (\"-dtd\" and \"-xmlschema\") were specified on command "
            "line");
  EXPECT_EQ(VobUtilityErrorMsg::schemaImportConflict("a.dtd", "bad"),
            "'a.dtd' is not a valid DTD file\n\tbad");
  EXPECT_EQ(VobUtilityErrorMsg::fileNameNotMached("*.x"), "file name not matched: *.x");
  // Only the presence of a line break is fixed, not the wording.
  EXPECT_NE(VobUtilityErrorMsg::emptyFileList().find('\n'), std::string::npos);
}

TEST(ToolMessages, NamespaceNotExists) {
  const VobId id = VobNamespaceDomain::getInstance().parseId(u":a.b");
  EXPECT_EQ(VobUtilityErrorMsg::namespaceNotExists(id), "Namespace ':a.b' does not exist");
  try {
    VobUtilityErrorMsg::namespaceNotExists(VobId::root());
    // Reached only when nothing was thrown, so a silently accepted root fails the test.
    FAIL() << "root accepted";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_INTERNAL_ERROR);
  }
}

}  // namespace
