// Exceptions and exception trailers for the tests of the trailer and of
// exception messages.
#pragma once

#include <string>
#include <string_view>

#include "pyl/pyl_exception.h"

namespace pyl::test {

// Every part carried: time, element, system, error with a sub result, and
// the user data (which stays in userData).
PYLEXCEPTION sampleException(std::string& userData);

// The front bytes followed by the exception's trailer, as it goes on the wire.
std::string withTrailer(std::string_view front, const PYLEXCEPTION& exception);

// Trailer text between the wire code and the local code.
std::string localForm(std::string wire);
std::string wireForm(std::string local);

// A default record that receives a trailer.
PYLEXCEPTION emptyException();

}  // namespace pyl::test
