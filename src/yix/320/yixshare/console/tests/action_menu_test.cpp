// The action menu fed through a pipe, as an operator at a console would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console_dialogue.h"

namespace yix_test {

// Input written into a pipe and closed, read back as a stream.
class FedInput {
 public:
  explicit FedInput(const std::string& text) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // Small inputs fit in the pipe: written whole before anything reads.
    if (::write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    ::close(fds[1]);
    in_ = ::fdopen(fds[0], "r");
  }
  ~FedInput() {
    if (in_) std::fclose(in_);
  }
  std::FILE* stream() const { return in_; }

 private:
  std::FILE* in_ = nullptr;
};

// What the dialogue wrote.
class CapturedOutput {
 public:
  CapturedOutput() : out_(open_memstream(&buffer_, &size_)) {}
  ~CapturedOutput() {
    if (out_) std::fclose(out_);
    std::free(buffer_);
  }
  std::FILE* stream() const { return out_; }
  std::string text() {
    std::fflush(out_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* out_;
};

}  // namespace yix_test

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
