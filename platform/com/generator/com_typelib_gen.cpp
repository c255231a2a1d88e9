// com_typelib_gen DATAFILE HEADER SOURCE: turns a type library's data file
// into its C++ header and tables (see platform/com/README.md). The outputs
// are written only when they change, so an unchanged library rebuilds
// nothing.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "typelib_model.h"

namespace {

bool writeIfChanged(const std::string& path, const std::string& text) {
  std::ifstream old(path, std::ios::binary);
  if (old) {
    std::stringstream current;
    current << old.rdbuf();
    if (current.str() == text) return true;
  }
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: com_typelib_gen DATAFILE HEADER SOURCE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    const comgen::Library library = comgen::parseLibrary(text.str());
    const std::string header = baseName(argv[2]);
    if (!writeIfChanged(argv[2], comgen::headerText(library, header)) ||
        !writeIfChanged(argv[3], comgen::sourceText(library, header))) {
      std::cerr << "com_typelib_gen: cannot write " << argv[2] << " or " << argv[3] << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
