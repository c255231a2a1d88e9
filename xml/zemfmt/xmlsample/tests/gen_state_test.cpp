// Generator states: exit points of sequences, choices and elements, and the
// way a choice picks its next alternative.
#include "xmlsample/gen_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vobutil/error.h"
#include "zemdom/schema_content.h"
#include "zemdom/schema_decl.h"
#include "zemutil/return_codes.h"

namespace {

using Exit = ZemGenState::ExitPoint;

// A model group of n particles.
class Group : public ZemSchModelGroup {
 public:
  // The particles have no term; only their number matters to the states, which are given their
  // items by setContentState.
  Group(Compositor compositor, size_t particles) {
    setCompositor(compositor);
    for (size_t i = 0; i < particles; ++i) {
      owned_.push_back(std::make_unique<ZemSchParticle>());
      getParticles().push_back(owned_.back().get());
    }
  }

 private:
  // The base class lists bare pointers, so the particles must live as long as the group. Growth of
  // this vector moves the owners, not the particles.
  std::vector<std::unique_ptr<ZemSchParticle>> owned_;
};

struct GenStateTest : ::testing::Test {
  ZemSchElementDecl plain;
  ZemSchElementDecl nillable;
  void SetUp() override { nillable.setNillable(true); }

  // Content states are handed bare pointers to these, so they are kept until the test ends.
  // Declared after the two declarations, they are destroyed before them.
  std::vector<std::unique_ptr<ZemGenState>> held;
  ZemGenElementState* element(const ZemSchElementDecl& decl) {
    held.push_back(std::make_unique<ZemGenElementState>(&decl));
    return static_cast<ZemGenElementState*>(held.back().get());
  }
};

TEST_F(GenStateTest, ASequenceWithAnOptionalCurrentItemOffersThatExit) {
  Group group(VobSchModelGroup::SEQUENCE, 2);
  std::unique_ptr<ZemGenContentState> seq(
      ZemGenContentState::make(nullptr, &group, ZemUtRange(1, 1)));
  ASSERT_FALSE(seq->isChoice());
  seq->setContentState(element(plain), ZemUtRange(1, 1), 0);
  // The item recorded last is required, not nillable and has no content, so nothing offers an
  // exit.
  EXPECT_EQ(seq->getExitPointState(), Exit::NO_EXIT);
  EXPECT_FALSE(seq->hasExitPointInContent());
  EXPECT_EQ(seq->getExitPointInContentCount(), 0);
  // Item 1 becomes the current one, and its minimum of 0 is the exit.
  seq->setContentState(element(plain), ZemUtRange(0, 1), 1);
  EXPECT_EQ(seq->getExitPointState(), Exit::EXIT_IN_CONTENT);
  EXPECT_TRUE(seq->hasExitPointInContent());
  // The count goes up with each call once there is an exit, so these three lines depend on their
  // order. Without an exit it stayed 0 above.
  EXPECT_EQ(seq->getExitPointInContentCount(), 1);
  EXPECT_EQ(seq->getExitPointInContentCount(), 2);
  EXPECT_EQ(seq->getExitPointInContentCount(), 3);
  // An index is recorded once.
  seq->setContentState(element(nillable), ZemUtRange(1, 1), 1);
  EXPECT_EQ(seq->getExitPointState(), Exit::EXIT_IN_CONTENT);
}

TEST_F(GenStateTest, ASequenceOfRequiredItemsExitsByItsOwnRange) {
  Group group(VobSchModelGroup::SEQUENCE, 1);
  std::unique_ptr<ZemGenContentState> optional(
      ZemGenContentState::make(nullptr, &group, ZemUtRange(0, 1)));
  optional->setContentState(element(plain), ZemUtRange(1, 1), 0);
  // The required item offers nothing, but the sequence itself may be left out by its range of 0 to
  // 1.
  EXPECT_EQ(optional->getExitPointState(), Exit::OPTIONAL);
  std::unique_ptr<ZemGenContentState> nil(
      ZemGenContentState::make(nullptr, &group, ZemUtRange(1, 1)));
  nil->setContentState(element(nillable), ZemUtRange(1, 1), 0);
  // Here the sequence is required and the exit comes from its nillable item instead.
  EXPECT_EQ(nil->getExitPointState(), Exit::EXIT_IN_CONTENT);
  EXPECT_FALSE(nil->isCompleted());
  nil->setCompleted();
  EXPECT_TRUE(nil->isCompleted());
}

TEST_F(GenStateTest, ChoiceExitPoints) {
  Group group(VobSchModelGroup::CHOICE, 3);
  std::unique_ptr<ZemGenContentState> made(
      ZemGenContentState::make(nullptr, &group, ZemUtRange(1, 1)));
  ASSERT_TRUE(made->isChoice());
  auto& choice = static_cast<ZemGenChoiceState&>(*made);
  choice.setContentState(element(plain), ZemUtRange(1, 1), 0);
  // More alternatives remain.
  EXPECT_TRUE(choice.hasMoreJob());
  // One of three alternatives is recorded, so the next untried one is 1. An untried alternative
  // counts as an exit in the content, even though item 0 offers none.
  EXPECT_EQ(choice.getNextItemIndex(), 1);
  EXPECT_EQ(choice.getExitPointState(), Exit::EXIT_IN_CONTENT);
  choice.setContentState(element(plain), ZemUtRange(1, 1), 1);
  choice.setContentState(element(plain), ZemUtRange(1, 1), 2);
  EXPECT_FALSE(choice.hasMoreJob());
  // All three are now recorded, none has an exit, and the range of 1 to 1 requires the choice.
  EXPECT_EQ(choice.getExitPointState(), Exit::NO_EXIT);
  EXPECT_FALSE(choice.hasExitPointInContent());
  EXPECT_FALSE(choice.hasNillable());

  std::unique_ptr<ZemGenContentState> optional(
      ZemGenContentState::make(nullptr, &group, ZemUtRange(0, 1)));
  for (int i = 0; i < 3; ++i) optional->setContentState(element(plain), ZemUtRange(1, 1), i);
  EXPECT_EQ(optional->getExitPointState(), Exit::OPTIONAL);
  optional->setCompleted();
  // Completion outranks the range: the same optional choice now reports the exit in its content.
  EXPECT_EQ(optional->getExitPointState(), Exit::EXIT_IN_CONTENT);
}

TEST_F(GenStateTest, AChoicePicksTheNextQualifyingAlternativeCycling) {
  Group group(VobSchModelGroup::CHOICE, 3);
  std::unique_ptr<ZemGenContentState> made(
      ZemGenContentState::make(nullptr, &group, ZemUtRange(1, 1)));
  auto& choice = static_cast<ZemGenChoiceState&>(*made);
  ZemGenElementState* first = element(plain);
  ZemGenElementState* second = element(nillable);
  ZemGenElementState* third = element(plain);
  choice.setContentState(first, ZemUtRange(1, 1), 0);
  choice.setContentState(second, ZemUtRange(1, 1), 1);
  choice.setContentState(third, ZemUtRange(1, 1), 2);
  first->setCompleted();
  third->setCompleted();
  // The choice was not marked itself; finished alternatives are enough to make it completed.
  EXPECT_TRUE(choice.isCompleted());
  // The search starts after the given index, so -1 begins at 0. From 0 it passes over the
  // unfinished 1 to 2, and from 2 it wraps round to 0.
  EXPECT_EQ(choice.getNextCompletedItemIndex(-1), 0);
  EXPECT_EQ(choice.getNextCompletedItemIndex(0), 2);
  EXPECT_EQ(choice.getNextCompletedItemIndex(2), 0);
  EXPECT_TRUE(choice.hasNillable());
  // Alternative 1 is the only nillable one, so the search from 1 goes full circle and returns to
  // it.
  EXPECT_EQ(choice.getNextNillableIndex(1), 1);
  // None has an exit inside: the internal check fails.
  try {
    choice.getNextInContentIndex(-1);
    // Reached only if the call returns, which would mean that the check did not raise.
    ADD_FAILURE();
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), ZEMRC_INTERNAL_ERROR);
    // Besides the return code, the message has to carry this text.
    EXPECT_NE(std::string(error.getErrorMessage()).find("zemdom/zemschst"), std::string::npos);
  }
}

TEST_F(GenStateTest, ElementExitPoints) {
  ZemGenElementState* empty = element(plain);
  // Without recorded content there is nothing to exit from, which is reported apart from NO_EXIT.
  EXPECT_EQ(empty->getExitPointState(), Exit::NO_CONTENT);
  EXPECT_EQ(empty->getExitPointInContentCount(), 0);
  // A content group without particles is not kept.
  Group none(VobSchModelGroup::SEQUENCE, 0);
  std::unique_ptr<ZemGenContentState> noParticles(
      ZemGenContentState::make(empty, &none, ZemUtRange(1, 1)));
  empty->setContentState(noParticles.get(), ZemUtRange(1, 1), 0);
  EXPECT_TRUE(empty->isEmpty());
  EXPECT_EQ(empty->getExitPointState(), Exit::NO_CONTENT);

  Group group(VobSchModelGroup::SEQUENCE, 1);
  struct Case {
    // A reference to one of the fixture's declarations, which outlive the table.
    const ZemSchElementDecl& decl;
    ZemUtRange contentRange;
    Exit expected;
  };
  // The child is the same required plain element in each case. Only the owner's nillable flag and
  // the range of its content differ, and they alone decide the exit.
  const Case cases[] = {{plain, ZemUtRange(1, 1), Exit::NO_EXIT},
                        {nillable, ZemUtRange(1, 1), Exit::NILLABLE},
                        {plain, ZemUtRange(0, 1), Exit::OPTIONAL}};
  for (const Case& c : cases) {
    ZemGenElementState* owner = element(c.decl);
    std::unique_ptr<ZemGenContentState> content(
        ZemGenContentState::make(owner, &group, c.contentRange));
    // The content is linked to its owner before it gets an item, the order in which the traversal
    // does it too. The content is gone at the end of the round while the owner stays in held, so
    // the owner is only queried inside the round.
    owner->setContentState(content.get(), c.contentRange, 0);
    content->setContentState(element(plain), ZemUtRange(1, 1), 0);
    ASSERT_FALSE(owner->isEmpty());
    EXPECT_EQ(*owner->getContentRange(), c.contentRange);
    EXPECT_EQ(owner->getExitPointState(), c.expected);
  }
  // A new state counts as used once, not zero times.
  EXPECT_EQ(element(plain)->getUsageCount(), 1);
}

}  // namespace
