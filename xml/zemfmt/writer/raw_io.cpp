/*
 * Reaches the reader, writer or raw primitive behind a general actor, testing the actor's kind
 * before each downcast.
 */
#include "zemfmt/raw_io.h"

#include "zemfmt/formatter.h"
#include "zemfmt/parser.h"
#include "zemutil/error_raise.h"

namespace {
constexpr const char* kFile = "zemfmt/zemrio";
}

// Returns null for an actor that is not a parser, so a caller can ask first; zemReaderOf turns
// that null into a failed check.
ZemReader* zemFindReader(ZemActor& actor) {
  if (actor.getKind() != ZemActor::PARSER) return nullptr;
  return &static_cast<ZemParser&>(actor).getReader();
}

ZemReader& zemReaderOf(ZemActor& actor) {
  ZemReader* reader = zemFindReader(actor);
  ZEM_CHECK(reader != nullptr, kFile);
  return *reader;
}

ZemWriter& zemWriterOf(ZemActor& actor) {
  ZEM_CHECK(actor.getKind() == ZemActor::FORMATTER, kFile);
  return static_cast<ZemFormatter&>(actor).getWriter();
}

ZemDcRef<ZemDcRawPrimitive> zemCurrentPrimitive(ZemIOActor& actor) {
  ZemDcField* field = actor.currentField().get();
  auto* primitive =
      field ? static_cast<ZemDcRawPrimitive*>(field->cast(ZEMDC_RAWPRIMITIVE)) : nullptr;
  // Having no current field and having one of another type end in this same failure.
  if (!primitive) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  return ZemDcRef<ZemDcRawPrimitive>(primitive);
}
