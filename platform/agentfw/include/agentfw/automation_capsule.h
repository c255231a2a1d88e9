// One automation command on its way to the registered command callback and
// its result on the way back.
#pragma once

#include <string>

#include "agentfw_export.h"

class tavo;

class AGENTFW_EXPORT TavoAutomationCapsule {
 public:
  // `command`: the two-letter code, a blank and the command; `request`: the
  // request the command was issued on (not owned); `row`: its data row.
  TavoAutomationCapsule(std::string command, tavo* request, int row);
  TavoAutomationCapsule(const TavoAutomationCapsule&) = delete;
  TavoAutomationCapsule& operator=(const TavoAutomationCapsule&) = delete;

  const char* Command() const;
  tavo* Request() const;
  int DataRowNum() const;
  void SetResults(int result);
  // Copies the text.
  void SetMessage(const char* message);
  // The result in words, for the one who issued the command (copied).
  void SetResultText(const char* text);

  int Results() const;
  const std::string& Message() const;
  const std::string& ResultText() const;
  bool Finished() const;
  void MarkFinished();

 private:
  std::string command_;
  tavo* request_;
  int row_;
  int result_ = 0;
  std::string message_;
  std::string resultText_;
  bool finished_ = false;
};
