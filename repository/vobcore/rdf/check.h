// Internal checks of the RDF layer: a broken precondition raises
// VOBRC_INTERNAL_ERROR with the condition's text.
#pragma once

#include "vobutil/error.h"

#define RDF_CHECK(condition, text) \
  ((condition) ? (void)0 : vobCheck(__FILE__, __LINE__, text, VOB_RC(VOBRC_INTERNAL_ERROR)))
