// Test support: the main of a fixture program that writes a test
// repository into a fresh folder (argument 1) and prints the URL PYLDIR
// takes. For programs that link the repository libraries (vobutil).
#pragma once
#include <filesystem>
#include <iostream>
#include <string>

#include "vobutil/error.h"

namespace vela_test {

// write(folder) fills the folder and gives the URL.
template <class Write>
int runDirectoryWriter(int argc, char** argv, Write write) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  try {
    std::filesystem::remove_all(argv[1]);
    std::filesystem::create_directories(argv[1]);
    std::cout << write(std::string(argv[1])) << "\n";
  } catch (const VobError& error) {
    std::cerr << error.getErrorMessage() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace vela_test
