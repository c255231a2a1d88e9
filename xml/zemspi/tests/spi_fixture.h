// The stored definitions the service-function tests see: an LDIF file
// directory (named by PYLDIR before the first repository use) with the
// namespace ":spi" (record formats, XML documents over an XML Schema), a
// nested namespace ":spi.inner" and a format stored below the root.
#pragma once
#include <cstdint>
#include <string>

namespace spi_test {

// Makes the directory once per process; its LDIF file's path.
const std::string& directory();

// (result, error text) of a service call, the text freed.
struct Outcome {
  int32_t result;
  std::string error;
};

// Takes over an error text handed out by the library.
std::string takeError(char* errmsg);

}  // namespace spi_test
