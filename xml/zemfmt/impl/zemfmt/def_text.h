// How messages and traces name a definition: its printed identifier.
#pragma once
#include <string>

#include "vobcore/id.h"
#include "vobmf/data_def.h"

inline std::string zemDefText(const VobDataDef& def) { return def.id().print(); }
