#include "entry/forward_answer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <thread>

#include "entry/answer_watch.h"

namespace juq {
namespace {

// Without a watch on the answer's folder the forwarder looks this often.
constexpr std::chrono::milliseconds kAnswerPoll{20};
// With one the answer wakes it; it looks whether the agent still lives
// this often, for an agent killed before it answered.
constexpr std::chrono::milliseconds kAgentLook{500};

// The text as one bounded line.
std::string oneLine(const std::string& text) {
  std::string line = text.substr(0, kMaxAnswerTextChars);
  for (char& c : line)
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  return line;
}

}  // namespace

std::string FormatForwardAnswer(const ForwardAnswer& answer) {
  char head[96];
  std::snprintf(head, sizeof head, "%" PRIu64 " %" PRId64 " %" PRId64 "\n%d\n",
                answer.question.inode, answer.question.seconds, answer.question.nanoseconds,
                answer.result);
  return head + oneLine(answer.text) + "\n";
}

bool ParseForwardAnswer(std::string_view text, ForwardAnswer* answer, std::string* why) {
  if (text.size() > kMaxAnswerBytes || text.empty() || text.back() != '\n') {
    *why = "answer too large or cut short";
    return false;
  }
  const std::string whole(text);
  ForwardAnswer out;
  uint64_t inode = 0;
  int64_t seconds = 0, nanoseconds = 0;
  int result = 0, used = 0;
  if (std::sscanf(whole.c_str(), "%" SCNu64 " %" SCNd64 " %" SCNd64 "\n%d\n%n", &inode, &seconds,
                  &nanoseconds, &result, &used) != 4 ||
      used <= 0) {
    *why = "answer has no question or result line";
    return false;
  }
  out.question = FileIdentity{inode, seconds, nanoseconds};
  out.result = result;
  out.text = whole.substr(static_cast<size_t>(used));
  out.text.pop_back();
  if (out.text.find('\n') != std::string::npos || out.text.size() > kMaxAnswerTextChars) {
    *why = "answer text is not one line";
    return false;
  }
  *answer = std::move(out);
  return true;
}

AnswerWait WaitForAnswer(const std::string& path, const FileIdentity& question,
                         std::chrono::milliseconds limit, bool (*agentLives)(),
                         ForwardAnswer* answer) {
  const auto answered = [&] {
    std::string text, why;
    ForwardAnswer found;
    if (!ReadOwnFile(path, 0, kMaxAnswerBytes, &text, nullptr, &why) ||
        !ParseForwardAnswer(text, &found, &why) || found.question != question)
      return false;
    *answer = std::move(found);
    return true;
  };
  // Set up before the first look, so that an answer written after it wakes
  // the wait.
  FolderWriteWatch watch(path);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (answered()) return AnswerWait::kAnswered;
    // An agent that answers and ends between the two looks (a SHUTDOWN
    // does) has answered.
    if (!agentLives()) return answered() ? AnswerWait::kAnswered : AnswerWait::kAgentGone;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return AnswerWait::kTimedOut;
    if (watch.watching())
      watch.waitUntil(std::min(deadline, now + kAgentLook));
    else
      std::this_thread::sleep_until(std::min(deadline, now + kAnswerPoll));
  }
}

}  // namespace juq
