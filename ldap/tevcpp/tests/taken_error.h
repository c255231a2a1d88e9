// The error an operation left in its slot, taken out and freed.
#pragma once

#include <cstdint>
#include <string>

#include "tevcpp/dconnection.h"

struct Failure {
  int32_t code = 0;
  int32_t ldap = 0;
  std::string text;  // the error's text form
};

// Takes the code, LDAP result and text form of an error slot and frees it.
inline Failure take(DConnection& connection, DException*& error) {
  Failure failure;
  if (error != nullptr) {
    char* dump = error->ToString();
    failure = {error->getResultCode(), error->getLdapErrorCode(), dump};
    connection.freeString(dump);
    connection.deleteObject(error);
    error = nullptr;
  }
  return failure;
}
