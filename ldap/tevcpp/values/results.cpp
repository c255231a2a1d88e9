/*
 * Answers for the outcome of one request, which may hold a read result, a search result or an
 * exception. Each getter passes the request type it stands for to reportFor, which settles whether
 * an exception or a type mismatch has to be reported; the stored pointer is returned only after
 * that check has passed. The object owns what its setters are given and frees it in the
 * destructor, apart from an exception that a getter has handed to its caller.
 */
#include "tevcpp/results.h"

#include "tevcpp/dexception.h"
#include "tevcpp/entry.h"
#include "tevcpp/search_results.h"
#include "values/dump_text.h"
#include "values/error_slot.h"
#include "values/error_texts.h"
#include "values/tevcpp_objects.h"

namespace {

const char* typeName(int type) {
  switch (type) {
    case RES_SEARCH:
      return "RES_SEARCH";
    case RES_ADD:
      return "RES_ADD";
    case RES_RENAME:
      return "RES_RENAME";
    case RES_REMOVE:
      return "RES_REMOVE";
    case RES_AUTHENTICATE:
      return "RES_AUTHENTICATE";
    case RES_MODIFY:
      return "RES_MODIFY";
    case RES_READ:
      return "RES_READ";
    case RES_COMPLETE:
      return "RES_COMPLETE";
    default:
      return "RES_UNKNOWN";
  }
}

struct Expectation {
  int32_t code;
  const char* message;
};

// Chosen by the type the caller asked for, not the one held: getAddResult on a RES_SEARCH result
// reports DEXC_ADD with msg::kCanNotAdd.
Expectation expectationOf(int type) {
  switch (type) {
    case RES_ADD:
      return {DEXC_ADD, msg::kCanNotAdd};
    case RES_AUTHENTICATE:
      return {DEXC_AUTHENTICATE, msg::kCanNotAuthenticate};
    case RES_REMOVE:
      return {DEXC_REMOVE, msg::kCanNotRemove};
    case RES_MODIFY:
      return {DEXC_MODIFY, msg::kCanNotModify};
    case RES_RENAME:
      return {DEXC_RENAME, msg::kCanNotRename};
    case RES_SEARCH:
      return {DEXC_SEARCH, msg::kCanNotSearch};
    // RES_READ, the one remaining type that the getters pass, is served here.
    default:
      return {DEXC_READ, msg::kCanNotRead};
  }
}

}  // namespace

Results::~Results() {
  TevcppObjects::destroy(readResult);
  TevcppObjects::destroy(searchResult);
  // A caller that received the exception releases it, so freeing it here as well would free it
  // twice.
  if (!exceptionHandedOut) TevcppObjects::destroy(exception);
}

void Results::setReadResult(DEntry* entry) {
  // Setting the pointer already held must not free it, or the member would be left dangling.
  if (entry != readResult) TevcppObjects::destroy(readResult);
  readResult = entry;
}

void Results::setSearchResult(SearchResults* results) {
  if (results != searchResult) TevcppObjects::destroy(searchResult);
  searchResult = results;
}

// A stored exception comes before a type mismatch, and the caller gets that very object, not a
// copy. True means that the type fits and no exception is stored.
bool Results::reportFor(int expected, DException** error) {
  const ErrorSlot slot(error);
  if (exception != nullptr) {
    if (slot.wanted()) {
      *error = exception;
      // Ownership moves only when the pointer was really delivered; otherwise the destructor still
      // has to free it.
      exceptionHandedOut = true;
    }
    return false;
  }
  if (type != expected) {
    const Expectation expectation = expectationOf(expected);
    slot.fail(expectation.message, expectation.code, msg::kAsynchronousError);
    return false;
  }
  slot.clear();
  return true;
}

// The result stays owned by this object. Null can also come back without an error, when the type
// fits but no result was set.
SearchResults* Results::getSearchResult(DException** error) {
  return reportFor(RES_SEARCH, error) ? searchResult : nullptr;
}

DEntry* Results::getReadResult(DException** error) {
  return reportFor(RES_READ, error) ? readResult : nullptr;
}
// These five requests yield no value, so the error slot carries the whole answer and the returned
// bool is dropped.
void Results::getAddResult(DException** error) { reportFor(RES_ADD, error); }
void Results::getAuthenticateResult(DException** error) { reportFor(RES_AUTHENTICATE, error); }
void Results::getRemoveResult(DException** error) { reportFor(RES_REMOVE, error); }
void Results::getRenameResult(DException** error) { reportFor(RES_RENAME, error); }
void Results::getModifyResult(DException** error) { reportFor(RES_MODIFY, error); }

std::string Results::dumpText(int indent, bool compact) const {
  const std::string read = readResult ? readResult->dumpText(indent + 4, compact) : std::string();
  const std::string search =
      searchResult ? searchResult->dumpText(indent + 4, compact) : std::string();
  const std::string error = exception ? exception->dumpText(indent + 4, compact) : std::string();
  // A missing object is passed as null, not as an empty text, so that dump::nested can tell the
  // two apart.
  return dump::header(indent, "Results") + dump::field(indent + 2, "type", typeName(type)) +
         dump::number(indent + 2, "request id", id) +
         dump::nested(indent + 2, "read result", readResult ? &read : nullptr) +
         dump::nested(indent + 2, "search result", searchResult ? &search : nullptr) +
         dump::nested(indent + 2, "request exception", exception ? &error : nullptr) +
         dump::footer(indent);
}

char* Results::ToString() const { return dump::toText(dumpText(0, true)); }
