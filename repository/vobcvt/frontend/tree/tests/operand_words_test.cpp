#include "tree/operand_words.h"
#include "support/tests/frontend_fixture.h"

namespace vobcbl {
namespace {

class OperandWordsTest : public testing::FrontendTest {
 protected:
  // The base sets up a new identifier table, so StartTrafo has to come after it.
  void SetUp() override {
    FrontendTest::SetUp();
    StartTrafo();
  }
  tPosition at(uint16_t column) { return tPosition{3, column, make_ident("m.cpy")}; }
  Tree name(const char* text, uint16_t column) {
    const tIdent id = make_ident(text);
    // The end column is that of the last letter: a one-letter name in column 12 also ends in 12.
    return make_name(at(column), at(static_cast<uint16_t>(column + std::strlen(text) - 1)), id, id,
                     0);
  }
  // The words as text, a "_" in front of each word white space precedes.
  std::string words_text(Tree words) {
    std::string out;
    for (Tree e = words; is_type(e, k_expression); e = list_next(e)) {
      auto* w = static_cast<n_expression_word*>(e);
      if (w->word == kWhiteSpaceMark) out += "_";
      if (auto* n = as<n_name>(w->item, k_name))
        out += ident_text(n->spelling);
      else if (auto* p = as<n_pseudo_text>(w->item, k_pseudo_text))
        out += string_text(p->text);
      else if (auto* i = as<n_integer>(w->item, k_integer))
        out += string_text(i->spelling);
      out += " ";
    }
    return out;
  }
};

TEST_F(OperandWordsTest, QualificationGivesItsWordsWithOfAtItsPlace) {
  // A OF B, A in column 12, OF in 14, B in 17.
  Tree b = name("B", 17);
  Tree q =
      make_qualification(at(12), at(17), make_ident("A"), make_ident("A"), 0, at(12), b, 1, at(14));
  Tree words = ReplacingOperandWords(q);
  compute_white_space(words);
  EXPECT_EQ(words_text(words), "A _OF _B ");
  // The second word is the inserted OF: it starts at the position given for it, 14, and its two
  // letters end in 15, so B in 17 is marked.
  auto* of = static_cast<n_name*>(static_cast<n_expression*>(list_next(words))->item);
  EXPECT_EQ(of->pos.Column, 14);
  EXPECT_EQ(of->end_pos.Column, 15);
}

TEST_F(OperandWordsTest, SubscriptionAndReferenceModification) {
  // A(1) in columns 12 to 15, then (1:2) directly after it.
  Tree one = make_integer(at(14), at(14), 1, put_string("1"), 0);
  Tree subscripts = make_expression(make_noexpression_l(), one);
  Tree a = name("A", 12);
  Tree sub = make_subscription(at(12), at(15), a, subscripts, at(13));
  Tree start = make_integer(at(17), at(17), 1, put_string("1"), 0);
  Tree length = make_integer(at(19), at(19), 2, put_string("2"), 0);
  // Lists grow at the front, so the length goes in first and the start ends up leading; the other
  // way round the words would read 2 : 1.
  Tree bounds = make_expression(make_expression(make_noexpression_l(), length), start);
  Tree ref = make_ref_modification(at(12), at(20), sub, bounds, at(18), at(16));
  Tree words = ReplacingOperandWords(ref);
  compute_white_space(words);
  // The nine words fill columns 12 to 20 one by one, each starting right after the end of the
  // last, so there is no mark.
  EXPECT_EQ(words_text(words), "A ( 1 ) ( 1 : 2 ) ");
}

TEST_F(OperandWordsTest, WordsApartAreMarked) {
  // The inner call makes the last element, Y. X ends in 12 and Y starts in 16, so Y is marked.
  Tree list = make_expression_word(make_expression_word(make_noexpression_l(), name("Y", 16), 0),
                                   name("X", 12), 0);
  compute_white_space(list);
  EXPECT_EQ(words_text(list), "X _Y ");
  // Something that is not a word is reported and passed over.
  Tree odd = make_expression(make_noexpression_l(), name("Z", 20));
  store_messages(true);
  // The element is a plain expression and not an expression_word, so it counts as one error.
  compute_white_space(odd);
  EXPECT_EQ(message_count(kError), 1);
}

}  // namespace
}  // namespace vobcbl
