// The action menu fed through a pipe, as an operator at a console would.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/console_dialogue.h"
#include "console/tests/console_streams.h"

namespace {

using yix_test::CapturedOutput;
using yix_test::FedInput;

constexpr const char* kSeparator =
    "\n------------------------------------------------------------\n\n";

struct MenuCase {
  const char* connector;
  const char* dispatcher;
  const char* component;
  const char* input;
  bool chosen;
  int action;
  const char* title;  // null: no menu shown
};

TEST(ActionMenu, TableOfMenusAndChoices) {
  const MenuCase cases[] = {
      {"C", "D", "", "2\n", true, 12, "Action to run on Dispatcher.\n\n"},
      {"C", "D", "", "1\n", true, 15, "Action to run on Dispatcher.\n\n"},
      {"C", "D", "X", "4\n", true, 19, "Action to run on Component.\n\n"},
      {"C", "", "", "1\n", true, 20, "Action to run on Connector.\n\n"},
      {"C", "D", "", "9\nabc\n-1\n3\n", true, 13, "Action to run on Dispatcher.\n\n"},
      {"C", "D", "", "0\n", false, 0, "Action to run on Dispatcher.\n\n"},
      {"C", "D", "", "", false, 0, "Action to run on Dispatcher.\n\n"},
      {"C", "", "X", "1\n", false, 0, nullptr},
      {"", "D", "", "1\n", false, 0, nullptr},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.input);
    FedInput in(c.input);
    CapturedOutput out;
    int action = 0;
    EXPECT_EQ(
        yixGetAction(in.stream(), out.stream(), c.connector, c.dispatcher, c.component, &action),
        c.chosen);
    if (c.chosen) {
      EXPECT_EQ(action, c.action);
    }
    const std::string text = out.text();
    EXPECT_EQ(text.rfind(kSeparator, 0), 0u);
    if (!c.title) {
      EXPECT_EQ(text, kSeparator);
      continue;
    }
    EXPECT_NE(text.find(c.title), std::string::npos);
  }
}

TEST(ActionMenu, InvalidChoicesShowTheMenuAgain) {
  FedInput in("7\nx\n-2\n2\n");
  CapturedOutput out;
  int action = 0;
  ASSERT_TRUE(yixGetAction(in.stream(), out.stream(), "C", "D", "K", &action));
  EXPECT_EQ(action, 17);
  const std::string menu =
      "Action to run on Component.\n\n Please select an action.\n   1. Start\n   2. Stop\n"
      "   3. Pause\n   4. Continue\n\n   0. Exit\n\nYour choice: ";
  EXPECT_EQ(out.text(), std::string(kSeparator) + menu + "ERROR: Invalid choice.\n" + menu +
                            "ERROR: Invalid choice.\n" + menu + menu);
}

}  // namespace
