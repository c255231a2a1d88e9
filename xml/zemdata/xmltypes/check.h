// The consistency check of the XML type information, naming its unit.
#pragma once

#include "zemutil/error_raise.h"

inline constexpr const char* kZemDcXmlTypesUnit = "zemdata/zemdcxth";

#define ZEMDC_XML_CHECK(condition) ZEM_CHECK(condition, kZemDcXmlTypesUnit)
