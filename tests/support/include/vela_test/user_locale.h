// A user's locale for the C library, as a JVM or a user's program sets it
// (setlocale(LC_ALL, "")), put back on leaving the scope. Tests skip when the
// machine lacks the locale.
#pragma once

#include <clocale>
#include <string>

namespace vela_test {

class UserLocale {
 public:
  explicit UserLocale(const char* name) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    before_ = before ? before : "C";
    installed_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~UserLocale() { std::setlocale(LC_ALL, before_.c_str()); }
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

  bool installed() const { return installed_; }

 private:
  std::string before_;
  bool installed_ = false;
};

}  // namespace vela_test

// Enters the locale for the rest of the block, or skips the test.
#define VELA_USER_LOCALE(var, name) \
  vela_test::UserLocale var(name);  \
  if (!var.installed()) GTEST_SKIP() << "locale " << (name) << " is not installed"
