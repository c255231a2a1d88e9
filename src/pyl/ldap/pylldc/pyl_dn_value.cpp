#include "pylldc/pyl_dn_value.h"

#include "pylldci/entry_model/pyl_dn_escape.h"

std::string pylDnValue(std::string_view value) { return pylEscapeDnValue(value); }
