/*
 * Fetches an actor's reader, its writer or its current raw primitive. zemFindReader() passes a
 * null reader on to its caller, while the other functions turn a missing object into a failed
 * check.
 */
#include "zemfmt/raw_io.h"

#include "zemfmt/actor.h"
#include "zemutil/error_raise.h"

namespace {
constexpr const char* kFile = "zemfmt/zemrio";
}

ZemReader* zemFindReader(ZemActor& actor) { return actor.reader(); }

ZemReader& zemReaderOf(ZemActor& actor) {
  ZemReader* reader = zemFindReader(actor);
  ZEM_CHECK(reader != nullptr, kFile);
  return *reader;
}

ZemWriter& zemWriterOf(ZemActor& actor) {
  ZemWriter* writer = actor.writer();
  ZEM_CHECK(writer != nullptr, kFile);
  return *writer;
}

ZemDcRef<ZemDcRawPrimitive> zemCurrentPrimitive(ZemIOActor& actor) {
  ZemDcField* field = actor.currentField().get();
  auto* primitive =
      field ? static_cast<ZemDcRawPrimitive*>(field->cast(ZEMDC_RAWPRIMITIVE)) : nullptr;
  // Having no current field and having a field of another kind end in the same failure.
  if (!primitive) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  return ZemDcRef<ZemDcRawPrimitive>(primitive);
}
