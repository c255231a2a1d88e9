// Internal checks and raises of the tool library: a broken condition raises
// VOBRC_INTERNAL_ERROR with the condition's text.
#pragma once

#include "vobutil/error.h"
#include "vobutil/return_codes.h"

#define VOBTOOL_CHECK(condition, text) \
  ((condition) ? (void)0 : vobCheck(__FILE__, __LINE__, text, VOB_RC(VOBRC_INTERNAL_ERROR)))
