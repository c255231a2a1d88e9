// Hands a directory user and password to the library, as an application
// does before it opens its connections.
#pragma once

#include <cstring>
#include <string>

#include "pyl/pyl.h"

namespace ldap_exit_test {

// pylDirSetAccess's result.
inline int setDirectoryAccess(const std::string& user, const std::string& password) {
  PYLDIRACCESSOPT_1 access;
  std::memset(&access, 0, sizeof access);
  access.Signature = PYLDIRACCESSOPT_SIGNATURE;
  access.Version = 1;
  access.UserId = user.c_str();
  access.Password = password.c_str();
  return pylDirSetAccess(&access);
}

}  // namespace ldap_exit_test
