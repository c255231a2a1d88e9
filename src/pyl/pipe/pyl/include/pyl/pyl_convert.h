// String conversion between the local code page (850) and EBCDIC (500),
// exported for applications and offered to exits; declared with the API.
#pragma once

#include "pyl/pyl.h"
