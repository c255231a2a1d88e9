// yixencipher: enciphers sign-on values for the connector configuration
// in the directory, for the security library "yixsecaes". Reads the
// operator's key from the first line of standard input and each further
// line as one value, and writes one enciphered text per line. Neither key
// nor values ever appear on a command line.
#include <cstdio>
#include <iostream>
#include <string>

#include "value_cipher.h"

int main(int argc, char** argv) {
  const std::string first = argc == 2 ? argv[1] : "";
  if (first == "-?" || first == "-h" || first == "--help") {
    std::cout << "usage: yixencipher <input   (the key on the first line of standard input, then "
                 "one value a line; one enciphered text a line on standard output)\n";
    return 0;
  }
  if (argc != 1) {
    // Values never come on the command line: any word is refused by name.
    std::cerr << "yixencipher: unknown " << (argv[1][0] == '-' ? "option" : "argument") << " '"
              << argv[1] << "'; it reads the key, then one value per line, on standard input\n";
    return 1;
  }
  std::string key;
  if (!std::getline(std::cin, key) || key.empty()) {
    std::cerr << "yixencipher: no key on the first line\n";
    return 1;
  }
  const yixsec::Key derived = yixsec::deriveKey(key);
  std::fill(key.begin(), key.end(), '\0');
  int status = 0;
  for (std::string value; std::getline(std::cin, value);) {
    std::optional<std::string> text = yixsec::encipher(derived, value);
    std::fill(value.begin(), value.end(), '\0');
    if (!text) {
      std::cerr << "yixencipher: a value could not be enciphered (too long?)\n";
      status = 1;
      continue;
    }
    std::cout << *text << '\n';
  }
  return status;
}
