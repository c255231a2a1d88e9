// The reader of a parsing actor and the writer of a formatting one, for the
// raw items that move bytes. Asking an actor of another kind is a fault of
// the program (internal check).
#pragma once
#include "zemfmt/raw_primitive.h"
#include "zemmdr_export.h"

class ZemActor;
class ZemIOActor;
class ZemReader;
class ZemWriter;

ZEMMDR_EXPORT ZemReader& zemReaderOf(ZemActor& actor);
ZEMMDR_EXPORT ZemWriter& zemWriterOf(ZemActor& actor);
// Null for an actor that does not read (formatter, validator).
ZEMMDR_EXPORT ZemReader* zemFindReader(ZemActor& actor);
// The actor's current field as a primitive container; another kind of
// field is a fault of the program (internal check).
ZEMMDR_EXPORT ZemDcRef<ZemDcRawPrimitive> zemCurrentPrimitive(ZemIOActor& actor);
