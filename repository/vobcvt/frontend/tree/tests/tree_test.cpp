/*
 * Pins down the rules other code relies on when it handles tree nodes: how kinds include one
 * another, how lists end and are turned round, how node memory grows and is released, and how
 * declarations share hash buckets. Nodes are made directly, without parsing.
 */
#include "support/tests/frontend_fixture.h"

namespace vobcbl {
namespace {

class TreeTest : public testing::FrontendTest {};

TEST_F(TreeTest, KindTest) {
  const tPosition p = no_position;
  Tree integer = make_integer(p, p, 5, put_string("5"), 0);
  Tree name = make_name(p, p, make_ident("A"), make_ident("A"), 0);
  Tree terminator = make_nodata_clause();
  EXPECT_TRUE(is_type(integer, k_literal));
  EXPECT_TRUE(is_type(integer, k_expression_c));
  // A node answers to its own kind and to the wider kinds that include it, but not to kinds beside
  // them.
  EXPECT_FALSE(is_type(integer, k_identifier_c));
  EXPECT_TRUE(is_type(name, k_identifier_c));
  EXPECT_TRUE(is_type(name, k_qualification_c));
  EXPECT_TRUE(is_type(terminator, k_nodata_clause));
  EXPECT_TRUE(is_type(terminator, k_data_clause_l));
  // The terminator belongs to the list kind but not to the element kind, which is what ends a loop
  // that runs while is_type finds an element.
  EXPECT_FALSE(is_type(terminator, k_data_clause));
  // The range goes one past the last kind, so NoTree must answer false even for a number that is
  // no kind.
  for (int k = 0; k <= kNodeKinds + 1; ++k) EXPECT_FALSE(is_type(NoTree, k));
  EXPECT_STREQ(kind_name(k_decl), "decl");
  EXPECT_STREQ(kind_name(0), "NoTree");
  // The layout of a data entry as the walk reads it.
  Tree entry = make_format_1(make_nodata_description_entry(), 5, put_string("05"), make_ident("A"),
                             p, make_ident("a"), p, 0, p, p, make_nodata_clause());
  auto* f = as<n_format_1>(entry, k_format_1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->level, 5);
  EXPECT_EQ(f->decl, NoTree);
  EXPECT_TRUE(is_type(entry, k_format));
  EXPECT_TRUE(is_type(entry, k_data_description_entry));
}

TEST_F(TreeTest, ListReversal) {
  const tPosition p = no_position;
  Tree end = make_nodata_clause();
  EXPECT_EQ(reverse_list(end), end);
  Tree one = make_data_clause(end, p, p, 6);
  EXPECT_EQ(reverse_list(one), one);
  EXPECT_EQ(list_next(one), end);
  Tree a = make_data_clause(make_nodata_clause(), p, p, 1);
  Tree b = make_data_clause(a, p, p, 2);
  Tree c = make_data_clause(b, p, p, 3);
  Tree list = reverse_list(c);
  // Reversal relinks the same nodes: the old last element a now leads, c, the old head, comes
  // last, and the terminator stays at the end.
  EXPECT_EQ(list, a);
  EXPECT_EQ(list_next(a), b);
  EXPECT_EQ(list_next(b), c);
  EXPECT_TRUE(is_type(list_next(c), k_nodata_clause));
}

TEST_F(TreeTest, BlocksAreFilledDownwardAndReleasedTogether) {
  EXPECT_EQ(tree_memory(), 0u);
  make_notext();
  const std::size_t one_block = tree_memory();
  // Memory is counted in whole blocks, each somewhat larger than the space it offers to nodes.
  EXPECT_GT(one_block, kTreeBlockSize);
  // Fill the block exactly: the first node took 8 bytes.
  std::size_t left = kTreeBlockSize - 8;
  while (left >= 8) {
    alloc_node(8);
    left -= 8;
  }
  EXPECT_EQ(tree_memory(), one_block);
  // The block is full to the last byte, so even the smallest node here opens a second one.
  alloc_node(8);
  EXPECT_EQ(tree_memory(), 2 * one_block);
  release_tree();
  EXPECT_EQ(tree_memory(), 0u);
  make_notext();
  EXPECT_EQ(tree_memory(), one_block);
}

TEST_F(TreeTest, DeclarationHash) {
  const tPosition p = no_position;
  Tree first = make_decl(NoTree, 5, p, p, p, 1, NoTree, NoTree, NoTree, NoTree, 5);
  // Identifiers 5 and 1029 differ by 1024 and fall into the same bucket.
  Tree second = make_decl(NoTree, 5 + 1024, p, p, p, 1, NoTree, NoTree, NoTree, NoTree, 5);
  insert_decl(first);
  insert_decl(second);
  // The newest declaration leads the chain, though its identifier is 1029; a look-up has to
  // compare identifiers along hash_next.
  EXPECT_EQ(decl_bucket(5), second);
  EXPECT_EQ(static_cast<n_decl*>(second)->hash_next, first);
  clear_decl_hash();
  EXPECT_EQ(decl_bucket(5), NoTree);
}

}  // namespace
}  // namespace vobcbl
