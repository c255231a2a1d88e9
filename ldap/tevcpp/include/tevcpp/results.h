// The outcome of one asynchronous request, collected by message id.
#pragma once

#include <cstdint>
#include <string>

#include "tevcpp/library_access.h"
#include "tevcpp_export.h"

class DEntry;
class DException;
class SearchResults;

enum ResultType : int {
  RES_SEARCH = 0,
  RES_ADD = 1,
  RES_RENAME = 2,
  RES_REMOVE = 3,
  RES_AUTHENTICATE = 4,
  RES_MODIFY = 5,
  RES_READ = 6,
  RES_COMPLETE = 7,
  RES_UNKNOWN = 8,
};

class TEVCPP_EXPORT Results {
 public:
  int32_t getID() const { return id; }
  bool IsType(int wanted) const { return type == wanted; }
  // The getters give their object only for their own request kind and when
  // no error is stored; the object stays the Results'. The error slot
  // receives the stored error (handed over), a new error for a request of
  // another kind, or null.
  SearchResults* getSearchResult(DException** error);
  DEntry* getReadResult(DException** error);
  void getAddResult(DException** error);
  void getAuthenticateResult(DException** error);
  void getRemoveResult(DException** error);
  void getRenameResult(DException** error);
  void getModifyResult(DException** error);
  // A compact dump; free it with DConnection::freeString.
  char* ToString() const;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  Results() = default;
  ~Results();
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;

  int getType() const { return type; }
  void setType(int kind) { type = kind; }
  void setID(int32_t messageId) { id = messageId; }
  DException* getException() const { return exception; }
  void setException(DException* error) { exception = error; }
  void setReadResult(DEntry* entry);
  void setSearchResult(SearchResults* results);
  // Fills the slot as the getters do; true when the request kind matches
  // and no error is stored.
  bool reportFor(int expected, DException** error);

  int type = RES_UNKNOWN;
  int32_t id = 0;
  DEntry* readResult = nullptr;
  SearchResults* searchResult = nullptr;
  DException* exception = nullptr;
  // Once a getter handed the error out it is the caller's; until then the
  // Results frees it.
  bool exceptionHandedOut = false;
};
