// Halves of tests that must run in a second process of the test program.
// The parent starts the program again with "--pyl-test-child=<role>"; main
// runs that role before GoogleTest starts, so a role is never a test of its
// own.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace pyl::test {

// A role's result becomes the child's exit code: 0 for success.
using ChildRole = int (*)();

bool registerChildRole(const char* name, ChildRole role);

// The exit code of the named role; 2 when no role has that name.
int runChildRole(std::string_view name);

// Starts program (a path to this test program) running role, with the
// current environment. The child's pid, or -1.
pid_t startChildRole(const std::string& program, const char* role);

// Waits for a child; its exit code, or -1 when it did not exit normally.
int waitForChild(pid_t child);

}  // namespace pyl::test

// Defines a role run by name in a child process:
//   PYL_TEST_CHILD_ROLE(WriteLines) { ...; return 0; }
#define PYL_TEST_CHILD_ROLE(name)                       \
  static int name();                                    \
  [[maybe_unused]] static const bool name##Registered = \
      ::pyl::test::registerChildRole(#name, name);      \
  static int name()
