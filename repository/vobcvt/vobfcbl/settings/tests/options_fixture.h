// Every test starts from the settings a run without switches has.
#pragma once

#include <gtest/gtest.h>

#include "settings/conversion_log.h"

class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override { VobCblOptions::instance() = VobCblOptions{}; }
  void TearDown() override { VobCblOptions::instance() = VobCblOptions{}; }
};
