// The stored definitions the service-function tests see: an LDIF file
// directory (named by PYLDIR before the first repository use) with the
// namespace ":spi" (record formats, XML documents over an XML Schema, maps,
// a name outside ASCII), a nested namespace ":spi.inner", a format stored
// below the root, and business services, components and elements.
#pragma once
#include <cstdint>
#include <string>

namespace spi_test {

// Stores the definitions and the business configuration into the
// directory at the URL (the context's entries exist).
void storeDefinitions(const std::string& url);
// Writes the LDIF directory file into the folder; its URL.
std::string writeDirectory(const std::string& folder);
// Makes the directory in a folder of its own once per process and names it
// by PYLDIR; its URL.
const std::string& directory();

// (result, error text) of a service call, the text freed.
struct Outcome {
  int32_t result;
  std::string error;
};

// Takes over an error text handed out by the library.
std::string takeError(char* errmsg);

}  // namespace spi_test
