/*
 * Turns a workflow into route trailer text and back: a 24-byte header, one service record, then a
 * record per route, each record a fixed part of hex digits followed by its texts. Writing takes
 * two passes over the same sequence, pylRouteTrailerSize to add up the length and
 * pylRouteBuildTrailer to fill that many bytes, and both draw on serviceTexts, recordTexts and
 * forEachRouteRecord so that they agree. Texts kept from the first pass point into the workflows,
 * which must outlive the second. pylRouteGetWorkflow reads it back with one RecordReader per
 * record, each starting where the last ended.
 */
#include "trailers/route_trailer.h"

#include <cstring>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/hex_fields.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/route_trailer_texts.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Goes out as the eight hex digits 594C5254, not as four letters.
constexpr uint32_t kSignature = 0x594C5254;  // "YLRT"
// Three lengths (12 bytes), the options (8) and five more text lengths (20) make 40.
constexpr uint32_t kServiceFixed = 40;
// The 28 bytes of the short form, the target release (8) and four more text lengths (16) make 52.
constexpr uint32_t kRouteFixed = 52;
constexpr uint32_t kShortFixed = 28;  // fields at offsets 0 to 27 only
// The writer cuts a longer text to this many bytes; the reader refuses a record that claims more.
constexpr uint32_t kMaxText = 132;
// Enough for a workflow of no route or one; pylRouteGetWorkflow adds to it for each further route.
constexpr uint32_t kEmptyWorkflowSize = 1756;

uint32_t textLength(const char (&field)[PYL_NAME_FIELD]) {
  return static_cast<uint32_t>(strnlen(field, kMaxText));
}

bool carriesSourceFields(int32_t routeType) {
  return routeType == PYL_APPTYPE_SERVER || routeType == PYL_APPTYPE_NATIVE_SERVER;
}

// Collects the six service texts in the order in which their lengths and bytes are written.
// Without a bridge, a first route of a server type lends its component and source fields, so they
// still travel when PYLRT_SKIP_FIRST drops that route's own record. The result holds pointers, not
// copies, which is why the empty text is static.
ServiceTexts serviceTexts(const PYLWFLOW_5& workflow, const PYLWFLOW_5* bridge) {
  static const char kEmpty[PYL_NAME_FIELD] = "";
  const PYLWSERVICE_5& s = workflow.Service;
  const PYLWROUTE_4* first = workflow.RouteCount > 0 ? pylWorkflowRoute(&workflow, 0) : nullptr;
  const bool fromRoute = first && !bridge && carriesSourceFields(first->Type);
  const char(*fields[6])[PYL_NAME_FIELD] = {&s.ServiceName,
                                            fromRoute ? &first->TargetComponent : &kEmpty,
                                            &s.Audit,
                                            fromRoute ? &first->SourceService : &kEmpty,
                                            fromRoute ? &first->SourceFlow : &kEmpty,
                                            fromRoute ? &first->SourceOperation : &kEmpty};
  ServiceTexts out{};
  for (int i = 0; i < 6; ++i) {
    out.texts[i] = *fields[i];
    out.lengths[i] = textLength(*fields[i]);
  }
  return out;
}

RouteTexts fullRouteTexts(const PYLWROUTE_4& route) {
  const bool sources = carriesSourceFields(route.Type);
  const char* texts[7] = {route.TargetQueue,    route.TargetComponent, route.TargetElement,
                          route.TargetCodePage, route.SourceService,   route.SourceFlow,
                          route.SourceOperation};
  RouteTexts out{};
  for (int i = 0; i < 7; ++i) {
    // Types without source fields send only queue, element and code page (0, 2 and 3). A zero
    // length drops the other texts, and the reader then puts in the default component for the
    // type.
    const bool written = sources || (i != 1 && i < 4);
    out.texts[i] = texts[i];
    out.lengths[i] = written ? static_cast<uint32_t>(strnlen(texts[i], kMaxText)) : 0;
  }
  return out;
}

// Only the texts are fewer: the record still has the 52-byte fixed part, with zero for the lengths
// not used.
RouteTexts shortRouteTexts(const PYLWROUTE_4& route) {
  RouteTexts out{};
  out.texts[0] = route.TargetQueue;
  out.lengths[0] = static_cast<uint32_t>(strnlen(route.TargetQueue, kMaxText));
  for (int i = 1; i < 7; ++i) out.texts[i] = "";
  return out;
}

RouteTexts recordTexts(const PYLWROUTE_4& route, bool full) {
  return full ? fullRouteTexts(route) : shortRouteTexts(route);
}

// The route records the writer emits, in order: each route, whether its
// record is full (bridge routes give only their queue) and its place.
template <class Visit>
void forEachRouteRecord(const PYLWFLOW_5& workflow, const PYLWFLOW_5* bridge, uint32_t flags,
                        Visit visit) {
  const bool skipFirst = flags & PYLRT_SKIP_FIRST;
  uint32_t record = 0;
  if (bridge) {
    for (uint32_t i = skipFirst ? 1 : 0; i < bridge->RouteCount; ++i)
      visit(*pylWorkflowRoute(bridge, i), false, record++);
  }
  // The skip is spent on the first list written. With a bridge of 2 routes, a workflow of 3 and
  // the skip flag, the bridge gives record 0 and the workflow records 1 to 3.
  for (uint32_t i = (skipFirst && !bridge) ? 1 : 0; i < workflow.RouteCount; ++i)
    visit(*pylWorkflowRoute(&workflow, i), true, record++);
}

// How many route records the writer emits.
uint32_t routeRecordCount(const PYLWFLOW_5& workflow, const PYLWFLOW_5* bridge, uint32_t flags) {
  const uint32_t skipped = (flags & PYLRT_SKIP_FIRST) ? 1 : 0;
  // Must give the same count as forEachRouteRecord, since it goes into the header before any
  // record is written. An empty list stays at 0 rather than wrapping below it.
  auto after = [](uint32_t count, uint32_t skip) { return count > skip ? count - skip : 0; };
  if (bridge) return after(bridge->RouteCount, skipped) + workflow.RouteCount;
  return after(workflow.RouteCount, skipped);
}

// Writes the texts end to end with no separators or terminators, so the lengths in the fixed part
// are all that tells them apart. Returns the place just behind the last one.
char* putTexts(char* out, const char* const* texts, const uint32_t* lengths, int count,
               uint32_t mode) {
  for (int i = 0; i < count; ++i) {
    if (lengths[i] == 0) continue;  // most source fields are empty
    copyNormalised(out, texts[i], lengths[i], mode);
    out += lengths[i];
  }
  return out;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylRouteTrailerSize(HPYL handle, const PYLWFLOW_5* workflow, const PYLWFLOW_5* bridge,
                         uint32_t flags, uint32_t* size, RouteTrailerTexts* measured) {
  PYL_TRACE_FUNCTION("handle=%X workflow=%p bridge=%p flags=%X", handle,
                     static_cast<const void*>(workflow), static_cast<const void*>(bridge), flags);
  const ServiceTexts service = serviceTexts(*workflow, bridge);
  uint32_t total = PYLRT_HEADER_SIZE + kServiceFixed;
  for (uint32_t l : service.lengths) total += l;
  uint32_t records = 0;
  forEachRouteRecord(*workflow, bridge, flags,
                     [&](const PYLWROUTE_4& route, bool full, uint32_t record) {
                       const RouteTexts t = recordTexts(route, full);
                       // Records beyond the kept number still count towards the size and the
                       // record count, and that count tells the writer that the kept texts are
                       // incomplete.
                       if (measured && record < RouteTrailerTexts::kRecords)
                         measured->routes[record] = t;
                       total += kRouteFixed + t.total();
                       records = record + 1;
                     });
  if (measured) {
    measured->service = service;
    measured->records = records;
  }
  *size = total;
}

void pylRouteBuildTrailer(HPYL handle, const PYLWFLOW_5* workflow, const PYLWFLOW_5* bridge,
                          uint32_t flags, uint32_t length, char* out, uint32_t mode,
                          const RouteTrailerTexts* measured) {
  PYL_TRACE_FUNCTION("handle=%X workflow=%p bridge=%p flags=%X length=%u", handle,
                     static_cast<const void*>(workflow), static_cast<const void*>(bridge), flags,
                     length);
  // Counted ahead of the visit because the header needs it, and because it decides whether the
  // measured texts can be used.
  const uint32_t records = routeRecordCount(*workflow, bridge, flags);
  writeHexIn(mode, out, 8, kSignature);
  const uint32_t header[] = {1, PYLRT_HEADER_SIZE, length, records};
  writeHexFours(mode, out + 8, header, 4);

  char* service = out + PYLRT_HEADER_SIZE;
  // Texts measured for more records than are kept are measured again.
  const bool kept =
      measured && measured->records == records && records <= RouteTrailerTexts::kRecords;
  // The choice holds for the whole trailer: service and route texts both come from measured, or
  // both are taken from the workflows again.
  const ServiceTexts s = kept ? measured->service : serviceTexts(*workflow, bridge);
  uint32_t textTotal = 0;
  for (uint32_t l : s.lengths) textTotal += l;
  // For a service with only a 7-byte name this gives 7, 40 and 47, written as 0007 0028 002F.
  const uint32_t serviceLengths[] = {s.lengths[0], kServiceFixed, kServiceFixed + textTotal};
  writeHexFours(mode, service, serviceLengths, 3);
  writeHexIn(mode, service + 12, 8, workflow->Service.Options);
  // The name's length already stands at offset 0, so the five from lengths[1] on fill offsets 20
  // to 39.
  writeHexFours(mode, service + 20, s.lengths + 1, 5);
  char* next = putTexts(service + kServiceFixed, s.texts, s.lengths, 6, mode);

  forEachRouteRecord(
      *workflow, bridge, flags, [&](const PYLWROUTE_4& route, bool full, uint32_t record) {
        const RouteTexts t = kept ? measured->routes[record] : recordTexts(route, full);
        char* r = next;
        // These seven groups fill offsets 0 to 27, the part that the short form has too. A route
        // with only a 5-byte queue name begins 0005 0034 0039.
        const uint32_t fixed[] = {t.lengths[0],
                                  kRouteFixed,
                                  kRouteFixed + t.total(),
                                  static_cast<uint32_t>(route.Type),
                                  t.lengths[1],
                                  t.lengths[2],
                                  route.Flags};
        writeHexFours(mode, r, fixed, 7);
        // A bridge route keeps its type and flags but gives its release as 0.
        writeHexIn(mode, r + 28, 8, full ? static_cast<uint32_t>(route.TargetRelease) : 0);
        writeHexFours(mode, r + 36, t.lengths + 3, 4);
        // The end of the texts is where the next record starts, which is also what the whole
        // length in the fixed part says.
        next = putTexts(r + kRouteFixed, t.texts, t.lengths, 7, mode);
      });
}

namespace pyl {
namespace {

// The fixed part of a record is 28 bytes (oldest senders), 40 or more (with
// target release and code page) or 52 or more (with the source fields).
bool fixedPartValid(uint32_t fixed, uint32_t withSources) {
  // With withSources at 52, a fixed part of 44 is refused and one of 60 accepted. For a service
  // record withSources is 40, so 28 and anything from 40 up pass.
  return fixed == kShortFixed ||
         (fixed >= kServiceFixed && (fixed <= kServiceFixed || fixed >= withSources));
}

// Reads one record (service or route) of a received trailer in the code it
// came in: the four-digit groups of its fixed part and the texts behind it
// (localised as they are copied), each checked against the record and the
// trailer.
class RecordReader {
 public:
  RecordReader(const char* trailer, uint32_t trailerLength, uint32_t start, uint32_t code)
      : trailer_(trailer), length_(trailerLength), start_(start), code_(code) {}

  // Reads the record's lengths and the groups its fixed part holds (28
  // bytes, 40, or withSources): the fixed part must be one of those sizes
  // and lie, with the whole record, inside the trailer.
  bool open(uint32_t withSources) {
    // The start is compared first, as the unsigned subtraction would wrap if it lay past the end.
    if (start_ > length_ || length_ - start_ < kLengthsEnd) return false;
    const char* record = trailer_ + start_;
    if (!readHexFours(code_, record, kLengthsEnd / 4, groups_)) return false;
    fixed_ = groups_[1];
    whole_ = groups_[2];
    if (fixed_ < kShortFixed || fixed_ > whole_ || whole_ > length_ - start_ ||
        !fixedPartValid(fixed_, withSources))
      return false;
    // A fixed part longer than the known fields is read only up to withSources, which keeps the
    // groups within the array. The texts are still found behind its full length.
    const uint32_t read = fixed_ == kShortFixed  ? kShortFixed
                          : fixed_ < withSources ? kServiceFixed
                                                 : withSources;
    return readHexFours(code_, record + kLengthsEnd, (read - kLengthsEnd) / 4,
                        groups_ + kLengthsEnd / 4);
  }
  uint32_t fixed() const { return fixed_; }
  uint32_t end() const { return start_ + whole_; }

  // The number of four digits at offset, or of eight from there (open read
  // them: the caller checked that the fixed part holds them).
  uint32_t four(uint32_t offset) const { return groups_[offset / 4]; }
  uint32_t eight(uint32_t offset) const { return four(offset) << 16 | four(offset + 4); }

  // Copies the next text of the given length into a terminated field.
  bool text(uint32_t length, char (&out)[PYL_NAME_FIELD]) {
    // Texts must be taken in the order they were written, as each call moves used_ on. The
    // subtraction cannot wrap: open made sure that fixed_ is at most whole_, and used_ grows only
    // by lengths that passed here.
    if (length > kMaxText || length > whole_ - fixed_ - used_) return false;
    if (length) copyLocalised(out, trailer_ + start_ + fixed_ + used_, length, code_);
    out[length] = '\0';
    used_ += length;
    return true;
  }

 private:
  static constexpr uint32_t kLengthsEnd = 12;  // text length, fixed part, whole record
  const char* trailer_;
  uint32_t length_;
  uint32_t start_;
  uint32_t code_;
  uint32_t fixed_ = 0;
  uint32_t whole_ = 0;
  uint32_t used_ = 0;
  // Filled only as far as open read, so a field that a shorter fixed part lacks must not be asked
  // for.
  uint32_t groups_[kRouteFixed / 4];
};

const char* defaultComponent(int32_t type) {
  if (type == PYL_APPTYPE_BRIDGE) return PYL_BRIDGE_COMPONENT;
  if (type == PYL_APPTYPE_CLIENT) return PYL_CLIENT_COMPONENT;
  return "";
}

bool readService(HPYL handle, RecordReader& r, PYLWSERVICE_5& service) {
  if (!r.open(kServiceFixed)) return false;
  const uint32_t componentLength = r.four(20);
  uint32_t sourceLengths[3] = {0, 0, 0};
  const bool sources = r.fixed() > kShortFixed;
  for (uint32_t i = 0; sources && i < 3; ++i) sourceLengths[i] = r.four(28 + 4 * i);
  service.Options = r.eight(12);
  const uint32_t nameLength = r.four(0), auditLength = r.four(24);
  if (!r.text(nameLength, service.ServiceName) || !r.text(componentLength, service.Component) ||
      !r.text(auditLength, service.Audit) || !r.text(sourceLengths[0], service.SourceService) ||
      !r.text(sourceLengths[1], service.SourceFlow) ||
      !r.text(sourceLengths[2], service.SourceOperation))
    return false;
  // A record without a component takes the one of the connection it came over, by element type.
  // The field stays empty when the handle leads to no connection.
  if (componentLength == 0) {
    const PylConnection* connection = resolveConnection(handle);
    const int32_t element = connection ? connection->elementType : 0;
    if (element == PYL_ELEMENT_BRIDGE)
      copyField(service.Component, PYL_BRIDGE_COMPONENT);
    else if (element == PYL_ELEMENT_CLIENT)
      copyField(service.Component, PYL_CLIENT_COMPONENT);
    else if (connection)
      copyField(service.Component, connection->componentName);
  }
  return true;
}

bool readRoute(RecordReader& r, PYLWROUTE_4& route) {
  if (!r.open(kRouteFixed)) return false;
  const uint32_t queueLength = r.four(0), componentLength = r.four(16), elementLength = r.four(20);
  const bool withRelease = r.fixed() > kShortFixed;
  // The short form ends at offset 28, so release and code page count as 0 there; the source
  // lengths need the 52-byte form.
  const uint32_t codePageLength = withRelease ? r.four(36) : 0;
  uint32_t sourceLengths[3] = {0, 0, 0};
  for (uint32_t i = 0; r.fixed() > kServiceFixed && i < 3; ++i)
    sourceLengths[i] = r.four(40 + 4 * i);
  route.Type = static_cast<int32_t>(r.four(12));
  route.Flags = r.four(24);
  route.TargetRelease = withRelease ? static_cast<int32_t>(r.eight(28)) : 0;
  if (!r.text(queueLength, route.TargetQueue) || !r.text(componentLength, route.TargetComponent) ||
      !r.text(elementLength, route.TargetElement) ||
      !r.text(codePageLength, route.TargetCodePage) ||
      !r.text(sourceLengths[0], route.SourceService) ||
      !r.text(sourceLengths[1], route.SourceFlow) ||
      !r.text(sourceLengths[2], route.SourceOperation))
    return false;
  if (componentLength == 0) copyField(route.TargetComponent, defaultComponent(route.Type));
  return true;
}

// The position tells where reading stopped: 1 for the header, 2 for the service record, 3 for a
// route.
void recordInvalid(int32_t position, const char* text) {
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, position, PYLETYPE_ERROR, text);
}

// Makes the descriptor hold at least needed bytes. A block that is too small is released before
// the new one is asked for, so nothing in it carries over.
int32_t ensureWorkflowBuffer(PYLBUFFER& descriptor, uint32_t needed) {
  if (descriptor.pBuffer && descriptor.BufLen >= needed) return 1;
  releaseDescriptorBlock(descriptor);
  void* block = nullptr;
  if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, needed, &block)) return 0;
  descriptor = {PYLBUFFER_LIBRARY, needed, block};
  return 1;
}

}  // namespace
}  // namespace pyl

int32_t pylRouteGetWorkflow(HPYL handle, const char* trailer, uint32_t trailerLength,
                            PYLBUFFER* descriptor, uint32_t mode) {
  PYL_TRACE_FUNCTION("handle=%X trailer=%p length=%u", handle, static_cast<const void*>(trailer),
                     trailerLength);
  uint32_t headerLength, count;
  // Every route record takes at least its 28-byte fixed part: a count the
  // trailer cannot hold is refused before anything is allocated.
  if (!readHexAt(trailer, trailerLength, 12, 4, headerLength, mode) ||
      !readHexAt(trailer, trailerLength, 20, 4, count, mode) || headerLength < PYLRT_HEADER_SIZE ||
      headerLength > trailerLength || count > (trailerLength - headerLength) / kShortFixed) {
    recordInvalid(1, "Invalid workflow route trailer");
    return pylTrace.exit(0);
  }
  // Three routes need 1756 + 944 * 2 = 3644 bytes. The count has four hex digits, at most 65535,
  // so the product fits in 32 bits.
  const uint32_t needed = kEmptyWorkflowSize + 944 * (count > 0 ? count - 1 : 0);
  // Must be settled before ensureWorkflowBuffer, after which the descriptor is large enough either
  // way. It decides both the clearing and who releases the block on failure.
  const bool reused = descriptor->pBuffer && descriptor->BufLen >= needed;
  if (!ensureWorkflowBuffer(*descriptor, needed)) return pylTrace.exit(0);
  // A block made here for a trailer that turns out bad goes again.
  auto fail = [&](int32_t position, const char* text) {
    recordInvalid(position, text);
    if (!reused) releaseDescriptorBlock(*descriptor);
    return pylTrace.exit(0);
  };
  // A block made just now is zero-filled already.
  if (reused) std::memset(descriptor->pBuffer, 0, needed);
  auto* workflow = static_cast<PYLWFLOW_5*>(descriptor->pBuffer);
  workflow->Version = 5;
  workflow->RouteCount = count;

  RecordReader service(trailer, trailerLength, headerLength, mode);
  if (!readService(handle, service, workflow->Service))
    return fail(2, "Invalid service definition in trailer");
  uint32_t next = service.end();
  for (uint32_t i = 0; i < count; ++i) {
    RecordReader route(trailer, trailerLength, next, mode);
    if (!readRoute(route, *pylWorkflowRoute(workflow, i))) {
      PYL_TRACE_NOTE("Failure on Route - [%x]", i);
      return fail(3, "Invalid route definition");
    }
    // The end was checked to lie inside the trailer, and a record has at least 28 bytes, so each
    // step moves forward.
    next = route.end();
  }
  return pylTrace.exit(1);
}
