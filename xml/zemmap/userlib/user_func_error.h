// ZemUserFuncError: every problem found while checking a user function
// library, worded at the level it concerns (library, function, argument)
// and handed to the error handler as a 20017 error, which throws it or
// collects it.
#pragma once
#include <cstdint>
#include <string>

class ZemErrorHandler;

class ZemUserFuncError {
 public:
  ZemUserFuncError(ZemErrorHandler& handler, std::string library)
      : handler_(handler), library_(std::move(library)) {}

  void setFunction(const char* name, int32_t index) {
    function_ = name;
    functionIndex_ = index;
  }
  void setFunctionName(const char* name) { function_ = name; }
  void setArg(const char* name, int32_t index) {
    arg_ = name;
    argIndex_ = index;
  }
  void clearArg() { setArg(nullptr, -1); }

  // "Error in the function library '<lib>': <p>", or with a user message
  // "Error in the function '<lib>': <p>. User message: <u>."
  void library(const std::string& problem, const std::string& userMessage = std::string());
  void function(const std::string& problem);
  void argument(const std::string& problem);
  bool failed() const { return failed_; }

 private:
  static std::string identify(const char* name, int32_t index);
  void report(const std::string& text);

  ZemErrorHandler& handler_;
  std::string library_;
  const char* function_ = nullptr;
  int32_t functionIndex_ = -1;
  const char* arg_ = nullptr;
  int32_t argIndex_ = -1;
  bool failed_ = false;
};

// "%s::%s has an invalid value." for a record and field.
std::string zemUfInvalidValue(const char* record, const char* field);
