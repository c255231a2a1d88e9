// The prefix that a DOM node carries.
#pragma once
#include <xercesc/dom/DOMNode.hpp>

#include "vobutil/uni_string.h"

// The node's prefix; empty when it has none.
VobUniString zemDcNodePrefix(const xercesc::DOMNode& node);
