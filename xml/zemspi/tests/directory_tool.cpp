// Writes the service functions' test directory into a fresh folder
// (argument 1) for the C program's test.
#include <filesystem>
#include <iostream>

#include "spi_fixture.h"
#include "vobutil/error.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  try {
    std::filesystem::remove_all(argv[1]);
    std::filesystem::create_directories(argv[1]);
    std::cout << spi_test::writeDirectory(argv[1]) << "\n";
  } catch (const VobError& error) {
    std::cerr << error.getErrorMessage() << "\n";
    return 1;
  }
  return 0;
}
