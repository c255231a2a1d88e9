/*
 * Walks a block of service trailers from its end to its start, since each header stands behind its
 * data and only its lengths tell where the next trailer ends. The traced and the quiet search
 * share findNextTrailer, which takes one trailer per turn through walkOneTrailer. The caller keeps
 * two marks between calls: position says where the search goes on, and processed is the lower edge
 * of what is already localised, so that a repeated walk neither translates a header nor stores a
 * persistent trailer again. The unordered check reads the same layout without changing a byte, so
 * its headers must be local already.
 */
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/hex_fields.h"
#include "core/persistent_trailers.h"
#include "core/quiet_trace.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/trailer_state.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/service_header_memo.h"
#include "trailers/service_trailer_header.h"
#include "trailers/service_trailers.h"
#include "trailers/thread_header_memo.h"
#include "trailers/trailer_code.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Falls back to the calling thread's context when the handle leads to no connection, and to EBCDIC
// when there is no trailer state.
uint32_t receivedCodeMode(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  PylThreadContext* context = connection ? connection->context : pylContextAccess();
  PylTrailerState* state = context ? trailerStateOf(*context) : nullptr;
  return state ? state->codeMode : PYLCODE_EBCDIC;
}

// A total of 28 with a header of 24 gives 4 bytes of data. The persistent bit is added to the
// flags the record already has; nothing here clears it.
void setMatch(PylTrailerMatch* match, const char* data, const ServiceTrailerHeader& header,
              bool persistent) {
  if (!match) return;
  match->data = data;
  match->length = header.totalLength - header.headerLength;
  if (persistent) match->flags |= PYLST_MATCH_PERSISTENT;
}

// Returns 0 so that a caller can return the call itself. The position names the check that failed:
// 1 signature or version, 2 lengths or marks, 3 the version 2 part, 4 and 5 the unordered check.
int32_t refuse(int32_t position, const char* text) {
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, position, PYLETYPE_ERROR, text);
  return 0;
}

// Localises text in place when it lies below the processed mark and moves
// the mark down to it; true when it did.
bool localiseOnce(char* text, uint32_t length, char*& processed, uint32_t mode) {
  // Text at or above the mark is local already, and translating it again would garble it.
  if (text >= processed) return false;
  localiseHexText(text, length, mode);
  processed = text;
  return true;
}

// One step of the ordered walk: the trailer that ends at position. Fills
// header, data start and persistence; 0 with the error recorded. Notes go
// to the walk's trace.
template <class Trace>
int32_t walkOneTrailer(Trace& pylTrace, HPYL handle, uint32_t mode, const PylTrailerArea& area,
                       PylTheme* theme, char* position, char*& processed, uint32_t phase,
                       ServiceTrailerHeader& header, const char*& data, bool& persistent) {
  const bool beforeConversion = phase == PYLST_PHASE_BEFORE_CONVERSION;
  // The header may be read only when this holds; with 23 bytes left it is false and the trailer is
  // refused as unreadable.
  const bool roomForHeader = position - area.start >= static_cast<ptrdiff_t>(PYLST_V1_HEADER);
  char* tail = position - PYLST_V1_HEADER;
  const ServiceHeaderMemo& memo = threadHeaderMemo();
  // A header in the wire code that the memo saw localised before is
  // localised and read from it; else it goes through the table.
  bool known = false;
  bool localised = false;
  ServiceHeaderMemo::Text wire{};
  if (roomForHeader && beforeConversion) {
    if (tail < processed) {
      if (mode != PYLCODE_LOCAL) {
        known = memo.localise(tail, mode, header);
        // The wire bytes are saved before the localising below overwrites them in place;
        // rememberWire needs them to pair with the header.
        if (!known) wire = ServiceHeaderMemo::Text::of(tail);
      }
      localised = !known;
      if (!known) localiseHexText(tail, PYLST_V1_HEADER, mode);
      // The mark moves for local text and for a memo hit too, so a later pass with the same mark
      // leaves this header alone.
      processed = tail;
      PYL_TRACE_NOTE("Set Processed to %p", static_cast<void*>(tail));
    } else {
      PYL_TRACE_NOTE("Skip Already normalised Trailer data at %p", static_cast<void*>(tail));
    }
  }
  if (!known && (!roomForHeader || !memo.recall(tail, header))) {
    const bool signatureRead = roomForHeader && readServiceSignature(tail, header);
    // Both errors are recorded, 1 and then 2; the hostile cases in service_trailers_test.cpp
    // expect position 1 for a bad signature.
    if (!signatureRead || !serviceSignatureValid(header)) {
      PYL_TRACE_NOTE("Bad Sig %X Ver %d ", header.signature, header.version);
      refuse(1, "Invalid Signature/Version in user ILS trailer");
      return refuse(2, "Invalid user ILS trailer received");
    }
    if (!readServiceLengths(tail, header)) return refuse(2, "Invalid user ILS trailer received");
    // Kept only after signature, version and lengths have passed, so a recalled header skips those
    // checks.
    if (ServiceHeaderMemo* kept = threadHeaderMemoToFill()) kept->remember(tail, header);
  }
  // Reached only with an accepted header, so refused wire text is not remembered. The flags of
  // version 2 are not read yet; they are read from the text on each walk.
  if (localised && mode != PYLCODE_LOCAL)
    if (ServiceHeaderMemo* kept = threadHeaderMemoToFill()) kept->rememberWire(tail, wire, mode);
  char* headerStart = tail;
  persistent = false;
  // Version 2 puts four hex digits of flags in front of the 24-byte part, which makes the header
  // 28 bytes long.
  if (header.version == 2) {
    if (tail - area.start < 4) return refuse(3, "Invalid V2 user ILS trailer recieved");
    headerStart = tail - 4;
    // Must be taken before localiseOnce moves the mark down to headerStart; after that the
    // comparison would be false and a persistent trailer would not be stored.
    const bool fresh = headerStart < processed;
    if (beforeConversion && !localiseOnce(headerStart, 4, processed, mode))
      PYL_TRACE_NOTE("Skip localise already done %p", static_cast<void*>(headerStart));
    if (!readHex(headerStart, 4, header.flags))
      return refuse(3, "Invalid V2 user ILS trailer recieved");
    persistent = header.flags & PYLST_PERSISTENT;
    data = serviceDataStart(header, headerStart, area.start);
    if (!data) return refuse(3, "Invalid V2 user ILS trailer recieved");
    if (persistent && beforeConversion) {
      if (fresh) {
        const PYLBUFFER text{0, header.totalLength - header.headerLength, const_cast<char*>(data)};
        // A theme is needed only once there is something to store, so a walk that meets no new
        // persistent trailer works with a null one.
        if (!theme) {
          PYL_RECORD_CORE_ERROR(PYLRC_INVALID_THEME, 1, PYLETYPE_ERROR, "Corrupt or invalid theme");
          return 0;
        }
        if (!pylPersistStore(handle, theme, PYLPERSIST_KIND_SERVICE, header.method, 0, &text))
          return 0;
      } else {
        PYL_TRACE_NOTE("Skip Persistent store already done %p", static_cast<void*>(headerStart));
      }
    }
    if (beforeConversion && fresh)
      PYL_TRACE_NOTE("Set Processed to %p", static_cast<void*>(headerStart));
    return 1;
  }
  data = serviceDataStart(header, headerStart, area.start);
  return data ? 1 : refuse(2, "Invalid user ILS trailer received");
}

// The body of pylFindNxtTrailerOnRec, with the trace it writes to.
template <class Trace>
int32_t findNextTrailer(Trace& pylTrace, HPYL handle, const PylTrailerArea* area, PylTheme* theme,
                        uint32_t method, char** position, char** processed, uint32_t phase,
                        PylTrailerMatch* match, const char** data) {
  char* const end = area->start + area->length;
  // The marks come back from the caller on each call, so both are checked against the area first.
  // The end itself is allowed, as it is where a walk starts.
  if (*position < area->start || *position > end || *processed < area->start || *processed > end)
    return pylTrace.exit(refuse(2, "Invalid user ILS trailer received"));
  // Only the pass before conversion localises headers.
  const uint32_t mode = phase == PYLST_PHASE_BEFORE_CONVERSION ? receivedCodeMode(handle) : 0;
  // Only an exact arrival at the start ends the walk without a match. Left-over bytes too few for
  // a header go to walkOneTrailer, which refuses them.
  while (*position != area->start) {
    ServiceTrailerHeader header{};
    const char* dataStart = nullptr;
    bool persistent = false;
    if (!walkOneTrailer(pylTrace, handle, mode, *area, theme, *position, *processed, phase, header,
                        dataStart, persistent))
      return pylTrace.exit(0);
    if (header.method == method) {
      PYL_TRACE_NOTE("Found Trailer for ILS Method %d", method);
      // Position is not moved past the match, so searching for the same method again finds the
      // same trailer, and a search for another method steps over it.
      setMatch(match, dataStart, header, persistent);
      if (data) *data = dataStart;
      return pylTrace.exit(1);
    }
    PYL_TRACE_NOTE("Looking for %d process and advance past %d", method, header.method);
    *position = const_cast<char*>(dataStart);
  }
  // Also 1 when nothing was found. The match and data are then untouched, so the caller has to
  // clear them beforehand to tell the two results apart.
  return pylTrace.exit(1);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylFindNxtTrailerOnRec(HPYL handle, const PylTrailerArea* area, PylTheme* theme,
                               uint32_t method, char** position, char** processed, uint32_t phase,
                               PylTrailerMatch* match, const char** data) {
  PYL_TRACE_FUNCTION("hPyl=%X method=%u phase=%X", handle, method, phase);
  return findNextTrailer(pylTrace, handle, area, theme, method, position, processed, phase, match,
                         data);
}

int32_t pylFindNxtTrailerOnRecQuiet(HPYL handle, const PylTrailerArea* area, PylTheme* theme,
                                    uint32_t method, char** position, char** processed,
                                    uint32_t phase, PylTrailerMatch* match, const char** data) {
  if (!traceGateShut(pylTraceGate_))
    return pylFindNxtTrailerOnRec(handle, area, theme, method, position, processed, phase, match,
                                  data);
  // Stands in for the trace object that PYL_TRACE_FUNCTION sets up, so the same template body
  // serves both entries.
  QuietTrace quiet;
  return findNextTrailer(quiet, handle, area, theme, method, position, processed, phase, match,
                         data);
}

bool pylServiceWalkTraceShut() { return traceGateShut(pylTraceGate_); }

int32_t pylFindAndValUnOrderedTrailer(HPYL handle, uint32_t method, const char* upper,
                                      const char* lower, PylTrailerMatch* match) {
  PYL_TRACE_FUNCTION("hPyl=%X method=%u", handle, method);
  const char* position = upper;
  while (lower < position) {
    ServiceTrailerHeader header{};
    const char* tail = position - PYLST_V1_HEADER;
    // The room is tested first, so the reads are skipped when fewer than 24 bytes lie above the
    // lower end.
    const bool read = position - lower >= static_cast<ptrdiff_t>(PYLST_V1_HEADER) &&
                      readServiceSignature(tail, header) && readServiceLengths(tail, header);
    if (!read || !serviceSignatureValid(header)) {
      PYL_TRACE_NOTE("Bad Sig %X Ver %d ", header.signature, header.version);
      return pylTrace.exit(refuse(4, "Invalid Sig/Ver in User ILS trailer check"));
    }
    const char* headerStart = tail;
    if (header.version == 2) {
      headerStart = tail - 4;
      if (tail - lower < 4 || !readHex(headerStart, 4, header.flags))
        return pylTrace.exit(refuse(5, "Invalid v2 User ILS trailer in check"));
    }
    const char* dataStart = serviceDataStart(header, headerStart, lower);
    if (!dataStart) return pylTrace.exit(refuse(4, "Invalid Sig/Ver in User ILS trailer check"));
    if (header.method == method) {
      PYL_TRACE_NOTE("Trailer Method %d V%d Order != Exits config", method, header.version);
      if (header.version == 2 && (header.flags & PYLST_PERSISTENT)) {
        PYL_TRACE_NOTE("But Trailer M%d V%d is Persistent so OK", method, header.version);
        setMatch(match, dataStart, header, true);
        return pylTrace.exit(1);
      }
      // The method's trailer lies in the part already passed and is not persistent, so the exits
      // of the two sides run in different orders. That is a configuration error, unlike the
      // invalid-trailer error that a bad header records.
      PYL_RECORD_CORE_ERROR(PYLRC_CONFIG_ERROR, 4, PYLETYPE_ERROR,
                            "Sender/Receiver ILS config order mismatch");
      return pylTrace.exit(0);
    }
    PYL_TRACE_NOTE("Looking for %d checked %d", method, header.method);
    position = dataStart;
  }
  // No trailer of the method lies in the range; the match stays as the caller set it.
  return pylTrace.exit(1);
}

int32_t pylParseIncomServTrls(HPYL handle, const PylTrailerArea* area, HTHEME theme) {
  PYL_CORE_FUNCTION(fid::ParseIncomServTrls, "hPyl=%X hTheme=%X", handle, theme);
  if (!area->start || area->length == 0) PYL_RETURN(1);
  PYL_TRACE_NOTE("Dummy ILS trailer search to store persistent");
  PylTheme* block = handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE);
  // Both marks start at the block's end, so the headers met count as not yet localised and new
  // persistent trailers go into the theme.
  char* position = area->start + area->length;
  char* processed = position;
  PYL_RETURN(pylFindNxtTrailerOnRec(handle, area, block, 0, &position, &processed,
                                    PYLST_PHASE_BEFORE_CONVERSION, nullptr, nullptr));
}
