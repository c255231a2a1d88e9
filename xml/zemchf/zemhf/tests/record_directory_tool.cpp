// Writes the record directory of the C program test into a fresh folder
// (argument 1): the same LDIF file the object API's message tests use.
#include <filesystem>
#include <iostream>

#include "messages/tests/record_directory.h"
#include "vobutil/error.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  try {
    std::filesystem::remove_all(argv[1]);
    std::filesystem::create_directories(argv[1]);
    std::cout << zemphf_test::writeRecordDirectory(argv[1]) << "\n";
  } catch (const VobError& error) {
    std::cerr << error.getErrorMessage() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
