// Takes a tagged text block over into a string (null reads "(null)").
#pragma once

#include <string>

#include "values/tagged_memory.h"

inline std::string takeTaggedText(char* owned) {
  std::string copy = owned ? owned : "(null)";
  freeTagged(owned);
  return copy;
}
