// The OpenLDAP client, with the classic calls this library stands for.
#pragma once

// Built with LDAP_DEPRECATED=1 (CMakeLists.txt) for the classic calls.
#include <lber.h>
#include <ldap.h>
