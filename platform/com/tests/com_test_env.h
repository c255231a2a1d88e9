// What the layer's tests share: a registration store of their own in a
// fresh temporary folder, the test server registered in it, and a way to
// call the server's exports directly.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "com/client.h"
#include "com/com_script.h"
#include "com/registration_store.h"
#include "comtest.h"
#include "oslayer/shared_library.h"

extern char** environ;

namespace comtest {

// Runs a shell command line; its exit status.
inline int run(const std::string& command) {
  pid_t pid;
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class StoreFolder {
 public:
  StoreFolder() {
    char pattern[] = "/tmp/com-tests.XXXXXX";
    folder_ = ::mkdtemp(pattern);
    store_ = folder_ + "/com-registry";
    ::setenv("ORVANE_QUVO_COM_REGISTRY", store_.c_str(), 1);
  }
  ~StoreFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& store() const { return store_; }
  const std::string& folder() const { return folder_; }
  std::string text() const {
    std::ifstream in(store_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const std::string& text) const { std::ofstream(store_) << text; }

 private:
  std::string folder_, store_;
};

// A test with its own store and the test server registered in it.
class RegisteredServer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_EQ(com::registerServerByName("com_test_server", false, &error), S_OK) << error;
  }
  // A new counter through the store, by its ProgID.
  com::ComScript counter() {
    HRESULT hr;
    com::ComScript script = com::ComScript::create(u"ComTest.Counter", &hr);
    EXPECT_EQ(hr, S_OK);
    return script;
  }
  // One of the server's exports, through the loader the layer uses.
  template <typename F>
  F serverExport(const char* name) {
    if (!library_.loaded()) {
      EXPECT_TRUE(library_.load("com_test_server")) << library_.error();
    }
    return reinterpret_cast<F>(library_.symbol(name));
  }

  StoreFolder folder_;
  osl::SharedLibrary library_;
};

}  // namespace comtest
