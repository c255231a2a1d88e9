// The process's directory identity, handed to directory and
// system-management exits when they are initialised. The password is never
// traced or logged.
#include <pthread.h>
#include <string.h>

#include <cstring>
#include <memory>
#include <new>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/pyl_mutex.h"
#include "core/record_error.h"
#include "directory/directory_access.h"
#include "oslayer/c_locale.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {

// One block holds the user id, a NUL, the password and a NUL; it is wiped
// before it is released.
struct CredentialBlock {
  size_t size = 0;
  std::unique_ptr<char[]> text;

  void wipe() {
    if (text) explicit_bzero(text.get(), size);
    text.reset();
    size = 0;
  }
};

struct CredentialStore {
  pyl::PylMutex mutex;
  int mutexResult = 0;
  bool defined = false;
  CredentialBlock block;
  const char* userId = nullptr;
  const char* password = nullptr;
};

// Created once and never destroyed, like every process mutex.
CredentialStore& store() {
  static CredentialStore* instance = new CredentialStore;
  return *instance;
}

pthread_once_t mutexOnce = PTHREAD_ONCE_INIT;

void createMutex() { store().mutexResult = store().mutex.init(); }

// 0, or the system error of the mutex's creation.
int credentialsMutex() {
  pthread_once(&mutexOnce, createMutex);
  return store().mutexResult;
}

bool sameText(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

// Why a definition failed; recorded only once the credentials mutex is
// released, since recording reaches the context-list mutex.
enum class DefineOutcome { Defined, Redefinition, NoMemory };

DefineOutcome define(CredentialStore& s, const char* userId, const char* password) {
  if (s.defined) {
    if (sameText(userId, s.userId) && sameText(password, s.password)) return DefineOutcome::Defined;
    return DefineOutcome::Redefinition;
  }
  s.block.wipe();
  s.userId = nullptr;
  s.password = nullptr;
  s.defined = true;
  if (!userId) return DefineOutcome::Defined;
  const size_t userLength = std::strlen(userId);
  const size_t passwordLength = password ? std::strlen(password) : 0;
  const size_t size = userLength + passwordLength + 2;
  s.block.text.reset(new (std::nothrow) char[size]);
  // Without the block the identity is none: nothing points at released text.
  if (!s.block.text) return DefineOutcome::NoMemory;
  s.block.size = size;
  char* text = s.block.text.get();
  std::memcpy(text, userId, userLength + 1);
  if (password)
    std::memcpy(text + userLength + 1, password, passwordLength + 1);
  else
    text[userLength + 1] = '\0';
  s.userId = text;
  s.password = text + userLength + 1;
  return DefineOutcome::Defined;
}

int32_t reportOutcome(DefineOutcome outcome) {
  if (outcome == DefineOutcome::Redefinition)
    PYL_RECORD_CORE_ERROR(PYLRC_CANNOT_REDEFINE_DIR_ACCESS, 4, PYLETYPE_API,
                          "Cannot redefine access");
  if (outcome == DefineOutcome::NoMemory)
    PYL_RECORD_CORE_ERROR(PYLRC_STORAGE_FAILURE, 2, PYLETYPE_ERROR, "Couldn't create space for Id");
  return outcome == DefineOutcome::Defined ? 1 : 0;
}

}  // namespace

int32_t pylCoreDirAccess(const char* userId, const char* password) {
  PYL_CORE_FUNCTION(pyl::fid::CoreDirAccess, "userId=%s", userId ? userId : "(none)");
  if (int error = credentialsMutex()) {
    PYL_RECORD_ERROR(PYLRC_MUTEX_FAILURE, PYLOPTYPE_OS, error, 1, PYLETYPE_ERROR,
                     "Could not create Mutex");
    PYL_RETURN(0);
  }
  CredentialStore& s = store();
  PYL_TRACE_NOTE("Mutex initialised - [%x]", static_cast<unsigned>(s.mutexResult));
  if (s.mutex.wait() != 0) PYL_RETURN(0);
  const DefineOutcome outcome = define(s, userId, password);
  s.mutex.release();
  PYL_RETURN(reportOutcome(outcome));
}

int32_t pylResetDirAccess() {
  PYL_CORE_FUNCTION(pyl::fid::ResetDirAccess, "%s", "");
  CredentialStore& s = store();
  if (int error = credentialsMutex()) {
    PYL_RECORD_ERROR(PYLRC_MUTEX_FAILURE, PYLOPTYPE_OS, error, 1, PYLETYPE_ERROR,
                     "Could not init Mutex");
    s.defined = false;
    PYL_RETURN(0);
  }
  if (int error = s.mutex.wait()) {
    PYL_RECORD_ERROR(PYLRC_MUTEX_FAILURE, PYLOPTYPE_OS, error, 2, PYLETYPE_ERROR,
                     osl::cStrerror(error));
    PYL_RETURN(0);
  }
  s.defined = false;
  s.mutex.release();
  PYL_RETURN(1);
}

int32_t pylDirGetAccessCreds(const char** userId, const char** password) {
  PYL_CORE_FUNCTION(pyl::fid::DirGetAccessCreds, "%s", "");
  *userId = nullptr;
  *password = nullptr;
  if (credentialsMutex() != 0) PYL_RETURN(1);
  CredentialStore& s = store();
  if (s.mutex.wait() != 0) PYL_RETURN(1);
  // The text stays put while the caller uses it: it is released only by a
  // definition after a reset, and no reset runs while a connection exists.
  *userId = s.userId;
  *password = s.password;
  s.mutex.release();
  PYL_RETURN(1);
}
