// The running agent's answer to a forwarded command line: the file
// "HOZANSWR" beside the forwarding file, written owner-only like it. It
// names the forwarding file it answers (by its identity), the command's
// result and the result in words.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "entry/forward_file.h"

namespace juq {

inline constexpr size_t kMaxAnswerTextChars = 512;
inline constexpr size_t kMaxAnswerBytes = kMaxAnswerTextChars + 96;
// The result of a forwarding file the agent refused to read.
inline constexpr int kForwardRefused = -1;

struct ForwardAnswer {
  FileIdentity question;
  int result = 0;
  std::string text;  // one line, at most kMaxAnswerTextChars
};

std::string FormatForwardAnswer(const ForwardAnswer& answer);
// False (with the reason) for a text that is not an answer whole.
bool ParseForwardAnswer(std::string_view text, ForwardAnswer* answer, std::string* why);

// How waiting for the answer ended.
enum class AnswerWait { kAnswered, kAgentGone, kTimedOut };

// Waits until the answer to `question` is there, the agent's
// single-instance object is gone (`agentLives` false), or `limit` passed.
// It sleeps until the answer's folder changes, asking `agentLives` about
// twice a second meanwhile.
AnswerWait WaitForAnswer(const std::string& path, const FileIdentity& question,
                         std::chrono::milliseconds limit, bool (*agentLives)(),
                         ForwardAnswer* answer);

}  // namespace juq
