// Builds one item from a picture, usage and sign and shows the definition
// made of it as one line of its properties, with what was logged.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pictures/numeric_types.h"
#include "settings/tests/options_fixture.h"

struct NumberOutcome {
  std::string shape;  // the definition's properties, "error" when it failed
  std::string log;
};

std::string describeDefinition(VobPrimitiveDefImpl& def);

NumberOutcome createNumber(const char* picture, int32_t usage, int32_t sign = SIGN_NONE,
                           bool blankWhenZero = false, int32_t groupUsage = USAGE_NONE,
                           VobCblPrimitiveRef (*create)(VobCblGrpCtx&,
                                                        VobCblObjCtx&) = vobCblCreateNumber);
