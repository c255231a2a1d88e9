#include "directory/hoz_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using juq::HozTree;
using juq::HozTreeNode;

const char* ownKey(const void* value) { return static_cast<const char*>(value); }

int freed = 0;
void countFree(void*) { ++freed; }

// Checks order, balance, heights and parent links; the subtree's height.
int32_t checkNode(const HozTreeNode* node, const HozTreeNode* parent, int* nodes) {
  if (!node) return 0;
  EXPECT_EQ(node->parent, parent);
  if (node->left) {
    EXPECT_LT(std::string(node->left->key), node->key);
  }
  if (node->right) {
    EXPECT_GT(std::string(node->right->key), node->key);
  }
  const int32_t l = checkNode(node->left, node, nodes);
  const int32_t r = checkNode(node->right, node, nodes);
  EXPECT_LE(std::abs(l - r), 1) << node->key;
  EXPECT_EQ(node->height, 1 + std::max(l, r)) << node->key;
  ++*nodes;
  return node->height;
}

void checkTree(const HozTree* tree) {
  int nodes = 0;
  checkNode(tree->root, nullptr, &nodes);
  EXPECT_EQ(nodes, tree->count);
}

std::vector<std::string> walk(const HozTree* tree) {
  std::vector<std::string> keys;
  juq::HozTreeWalk w;
  for (void* v = juq::hozTreeFirst(&w, tree); v; v = juq::hozTreeNext(&w))
    keys.emplace_back(static_cast<const char*>(v));
  return keys;
}

TEST(HozTree, ThreeKeysRotateToTheSameShape) {
  for (const char* order : {"abc", "cab", "cba", "acb"}) {
    std::vector<std::string> keys;
    for (const char* c = order; *c; ++c) keys.emplace_back(1, *c);
    HozTree* tree = juq::hozTreeNew(ownKey);
    for (std::string& k : keys) EXPECT_EQ(juq::hozTreeInsert(tree, k.data()), 0);
    ASSERT_NE(tree->root, nullptr);
    EXPECT_STREQ(tree->root->key, "b") << order;
    EXPECT_STREQ(tree->root->left->key, "a") << order;
    EXPECT_STREQ(tree->root->right->key, "c") << order;
    checkTree(tree);
    juq::hozTreeFree(tree, nullptr);
  }
}

TEST(HozTree, EmptyTreeAndDuplicates) {
  HozTree* tree = juq::hozTreeNew(ownKey);
  juq::HozTreeWalk w;
  EXPECT_EQ(juq::hozTreeFind(tree, "x"), nullptr);
  EXPECT_EQ(juq::hozTreeFirst(&w, tree), nullptr);
  EXPECT_EQ(juq::hozTreeRemove(tree, "x"), -1);
  char first[] = "Node1", lower[] = "node1", again[] = "Node1", b[] = "B", a[] = "a";
  EXPECT_EQ(juq::hozTreeInsert(tree, first), 0);
  EXPECT_EQ(juq::hozTreeInsert(tree, lower), 0);
  EXPECT_EQ(juq::hozTreeInsert(tree, again), juq::kTreeDuplicate);
  EXPECT_EQ(tree->count, 2);
  EXPECT_EQ(juq::hozTreeFind(tree, "Node1"), first);
  juq::hozTreeInsert(tree, b);
  juq::hozTreeInsert(tree, a);
  EXPECT_EQ(walk(tree), (std::vector<std::string>{"B", "Node1", "a", "node1"}));
  freed = 0;
  juq::hozTreeFree(tree, countFree);
  EXPECT_EQ(freed, 4);
}

TEST(HozTree, AscendingThousandHasHeightTen) {
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    char k[16];
    std::snprintf(k, sizeof k, "%04d", i);
    keys.emplace_back(k);
  }
  HozTree* tree = juq::hozTreeNew(ownKey);
  for (std::string& k : keys) ASSERT_EQ(juq::hozTreeInsert(tree, k.data()), 0);
  EXPECT_EQ(tree->root->height, 10);
  EXPECT_EQ(walk(tree), keys);
  checkTree(tree);
  juq::hozTreeFree(tree, nullptr);
}

TEST(HozTree, RemovingKeepsInvariants) {
  char a[] = "a", b[] = "b", c[] = "c";
  HozTree* small = juq::hozTreeNew(ownKey);
  for (char* k : {a, b, c}) juq::hozTreeInsert(small, k);
  EXPECT_EQ(juq::hozTreeRemove(small, "b"), 0);
  EXPECT_STREQ(small->root->key, "a");
  checkTree(small);
  juq::hozTreeFree(small, nullptr);

  std::mt19937 random(93);
  std::vector<std::string> keys;
  for (int i = 0; i < 400; ++i) keys.push_back("k" + std::to_string(random() % 1000));
  HozTree* tree = juq::hozTreeNew(ownKey);
  std::set<std::string> held;
  for (std::string& k : keys) {
    const int rc = juq::hozTreeInsert(tree, k.data());
    EXPECT_EQ(rc, held.insert(k).second ? 0 : juq::kTreeDuplicate);
  }
  checkTree(tree);
  // The tree points into `keys`: remove in a shuffled copy's order.
  std::vector<std::string> order = keys;
  std::shuffle(order.begin(), order.end(), random);
  for (size_t i = 0; i < order.size(); i += 2) {
    const int rc = juq::hozTreeRemove(tree, order[i].c_str());
    EXPECT_EQ(rc, held.erase(order[i]) ? 0 : -1);
    checkTree(tree);
  }
  EXPECT_EQ(walk(tree), std::vector<std::string>(held.begin(), held.end()));
  freed = 0;
  juq::hozTreeFree(tree, countFree);
  EXPECT_EQ(freed, static_cast<int>(held.size()));
}

}  // namespace
