// A directory server that takes the connection and never answers: the
// application's initialisation fails within the directory time-out and
// the error names the URL.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "pyl/pyl.h"
#include "pyl_test/function_calls.h"
#include "slapd_test/silent_server.h"

namespace {

TEST(SilentDirectory, InitialisationFailsNamingTheUrl) {
  slapd_test::SilentServer silent;
  slapd_test::ShortDirectoryTimeout timeout;
  unsetenv("PYLDIREXITS");
  const std::string url = silent.url() + "/dc=Silent,dc=test";
  setenv("PYLDIR", url.c_str(), 1);
  PYLAPPDEF definition = pyl_test::appDefOf("LXCLIENT");
  HPYL client = 0;
  EXPECT_EQ(pylClientInitialize(&definition, &client), 0);
  const std::string text = pyl_test::lastErrorText();
  EXPECT_NE(text.find(silent.url()), std::string::npos) << text;
  EXPECT_NE(text.find("Timed out"), std::string::npos) << text;
  if (client) pylTerminate(&client);
  unsetenv("PYLDIR");
}

}  // namespace
