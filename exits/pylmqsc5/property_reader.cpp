/*
 * Cuts out a bounded sub-reader; an overlong length fails both readers.
 */
#include "property_reader.h"

namespace mqsc {

PropertyReader PropertyReader::part(size_t length) {
  const uint8_t* from = take(length);
  PropertyReader inner(from, from ? length : 0);
  inner.failed_ = !from;
  return inner;
}

}  // namespace mqsc
