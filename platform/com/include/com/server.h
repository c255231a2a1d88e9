// Everything a server includes: the module, objects and dispatch, owners,
// values, arrays, error info and enumerators.
#pragma once

#include "com/bstr.h"
#include "com/enum_variant.h"
#include "com/error_info.h"
#include "com/module.h"
#include "com/object.h"
#include "com/ptr.h"
#include "com/safearray.h"
#include "com/variant.h"
