#include <filesystem>

#include "source/include_levels.h"
#include "source/replacing.h"
#include "source/source_reader.h"
#include "support/tests/frontend_fixture.h"

namespace vobcbl {
namespace {

class ReplacingTest : public testing::FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    start_directives();
    setenv("TMPDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    FrontendTest::TearDown();
  }
  // Opens the main text, hands its COPY statement to the directive parser
  // and returns the spelling of every token after it.
  std::vector<std::string> after_copy(const std::string& main) {
    search_test_folder();
    open_source(main);
    EXPECT_EQ(NextToken(), kwCOPY);
    EXPECT_EQ(parse_directive(kwCOPY), tPeriod);
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i) {
      const int code = NextToken();
      if (code == 0) break;
      tokens_.push_back(Attribute);
      out.push_back(spelling(code));
    }
    return out;
  }
  std::string spelling(int code) {
    switch (code) {
      case tName:
      case tNameInAreaA:
        return std::string(ident_text(Attribute.value2));
      case tUnsignedInteger:
      case tLevelNumber:
        return std::string(string_text(Attribute.value1));
      default:
        return std::string(TokenName(code));
    }
  }
  std::size_t temporary_files() {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      n += e.path().filename().string().rfind("vobfcbl_replacing_", 0) == 0;
    return n;
  }
  std::vector<tScanAttribute> tokens_;
};

using Spellings = std::vector<std::string>;

TEST_F(ReplacingTest, PatternWithoutBlankMatchesOnlyTheTextWithout) {
  write_file("X", "           A(1) A (1) C.\n");
  EXPECT_EQ(after_copy("           COPY X REPLACING ==A(1)== BY ==B==.\n"),
            (Spellings{"B", "A", "(", "1", ")", "C", "."}));
  // Positions are those of the member; the last character written for a
  // replacement stands at the end of the text it replaced (A(1) ends in 15).
  const tIdent member = make_ident(dir_ + "/X");
  EXPECT_EQ(tokens_[0].Position.File, member);
  EXPECT_EQ(tokens_[0].Position.Line, 1u);
  EXPECT_EQ(tokens_[0].Position.Column, 15);
  EXPECT_EQ(tokens_[1].Position.Column, 17);
  EXPECT_EQ(tokens_[5].Position.Column, 23);
  EXPECT_EQ(tokens_[5].Position.File, member);
  EXPECT_EQ(message_count(kError) + message_count(kRestriction), 0);
  EXPECT_EQ(temporary_files(), 0u);
}

TEST_F(ReplacingTest, LeadingReplacesThePrefix) {
  write_file("X", "           05  PFX-FIELD PIC X.\n");
  EXPECT_EQ(after_copy("           COPY X REPLACING LEADING ==PFX-== BY ==NEW-==.\n"),
            (Spellings{"05", "NEW-FIELD", "PICTURE", "X", "end_of_picture", "."}));
  EXPECT_EQ(tokens_[1].Position.Line, 1u);
  EXPECT_EQ(tokens_[1].Position.Column, 16);
  EXPECT_EQ(tokens_[1].Position.File, make_ident(dir_ + "/X"));
}

TEST_F(ReplacingTest, TrailingAndNamesBy) {
  write_file("X", "           A-OLD B.\n");
  EXPECT_EQ(after_copy("           COPY X REPLACING TRAILING ==-OLD== BY ==-NEW== B BY C.\n"),
            (Spellings{"A-NEW", "C", "."}));
}

TEST_F(ReplacingTest, ACopyInsideTheRegionIsExpandedInTheSamePass) {
  write_file("X", "           A(1) COPY Y. D.\n");
  write_file("Y", "           A(1) E.\n");
  EXPECT_EQ(after_copy("           COPY X REPLACING ==A(1)== BY ==B==.\n"),
            (Spellings{"B", ".", "B", "E", ".", "D", "."}));
  EXPECT_EQ(message_count(kError), 0);
  // The period after COPY Y keeps its own place in X.
  EXPECT_EQ(tokens_[1].Position.Column, 23);
  EXPECT_EQ(tokens_[1].EndPosition.Column, 23);
  EXPECT_EQ(tokens_[1].Position.File, make_ident(dir_ + "/X"));
}

TEST_F(ReplacingTest, NestedReplacingIsRefused) {
  write_file("X", "           COPY Y REPLACING ==E== BY ==F==.\n");
  write_file("Y", "           E.\n");
  EXPECT_EQ(after_copy("           COPY X REPLACING ==A== BY ==B==.\n"),
            (Spellings{".", "E", "."}));
  EXPECT_EQ(message_count(kError), 1);
}

TEST_F(ReplacingTest, TheChainGoesBackToTheLevelAboveWhenTheRegionEnds) {
  write_file("Y", "           E.\n");
  search_test_folder();
  open_source("           COPY Y. COPY MISSING. REPLACE OFF.\n");
  BeginReplacing(current_file(), make_nocopy_replacing(), false);
  // The first token comes once the region has been read to its end.
  std::vector<std::string> out{spelling(NextToken())};
  // The region ended at REPLACE in the main source. COPY MISSING was
  // chained after COPY Y had entered level 2; the head saved then is
  // current again.
  const Tree head = copy_chain();
  for (int code = NextToken(); code != 0 && out.size() < 100; code = NextToken())
    out.push_back(spelling(code));
  EXPECT_EQ(out, (Spellings{".", "E", ".", ".", "REPLACE", "OFF", "."}));
  EXPECT_EQ(message_count(kError), 1);
  ASSERT_TRUE(is_type(head, k_s_copy));
  const auto* name = static_cast<const n_name*>(static_cast<n_s_copy*>(head)->text_name);
  EXPECT_EQ(ident_text(name->ident), "Y");
}

TEST_F(ReplacingTest, TheTemporaryFileGoesWhenTheScannerStops) {
  write_file("X", "           A.\n");
  search_test_folder();
  open_source("           COPY X REPLACING ==A== BY ==B==.\n");
  NextToken();
  parse_directive(kwCOPY);
  EXPECT_EQ(temporary_files(), 1u);
  StopScanner();
  EXPECT_EQ(temporary_files(), 0u);
}

}  // namespace
}  // namespace vobcbl
