// The end-to-end trailer header of a connection's sends and receives comes
// again at every request with the same numbers: the last one written and
// the last one read are kept with their bytes, so that the same numbers are
// written as a copy of those bytes and the same bytes read as a copy of
// those numbers.
#pragma once

#include <cstdint>

#include "ete/ete_wire.h"

namespace pyl {
struct PylEteConnection;
}

namespace pyl::ete {

// writeTrailerHeader in the code, through the connection's memo of its
// last one.
void writeKeptTrailerHeader(PylEteConnection& kept, char* trailer, const TrailerHeader& header,
                            uint32_t code = kHexLocal);

// readTrailerHeader, through the connection's memo of its last one.
HeaderFault readKeptTrailerHeader(PylEteConnection& kept, const char* trailer, uint32_t length,
                                  TrailerHeader& header);

}  // namespace pyl::ete
