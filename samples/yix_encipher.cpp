// yixencipher: enciphers sign-on values for the connector configuration
// in the directory, for the security library "yixsecaes". Reads the
// operator's key from the first line of standard input and each further
// line as one value, and writes one enciphered text per line. Neither key
// nor values ever appear on a command line.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "value_cipher.h"

namespace {

// A value longer than this never fits the enciphered text's bound, and no
// key needs more.
constexpr size_t kMaxLine = yixsec::kMaxCipherText;

enum class Line { kRead, kTooLong, kEnd };

// One line of standard input without its end (LF or CR LF); the bytes past the bound are
// read and dropped, never kept.
Line readLine(std::string& line) {
  line.clear();
  bool any = false, tooLong = false;
  for (int c; (c = std::cin.get()) != EOF;) {
    any = true;
    if (c == '\n') break;
    // A line ended by CR LF (a file from another system) has no CR in it.
    if (c == '\r' && (std::cin.peek() == '\n' || std::cin.peek() == EOF)) continue;
    if (line.size() < kMaxLine)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
  if (tooLong) {
    std::fill(line.begin(), line.end(), '\0');
    line.clear();
    return Line::kTooLong;
  }
  return any ? Line::kRead : Line::kEnd;
}

}  // namespace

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
  const Line keyLine = readLine(key);
  if (keyLine == Line::kTooLong) {
    std::cerr << "yixencipher: the key on the first line is longer than " << kMaxLine << " bytes\n";
    return 1;
  }
  if (keyLine == Line::kEnd || key.empty()) {
    std::cerr << "yixencipher: no key on the first line\n";
    return 1;
  }
  const yixsec::Key derived = yixsec::deriveKey(key);
  std::fill(key.begin(), key.end(), '\0');
  int status = 0;
  std::string value;
  for (size_t number = 2;; ++number) {
    const Line read = readLine(value);
    if (read == Line::kEnd) break;
    std::optional<std::string> text;
    if (read == Line::kRead) text = yixsec::encipher(derived, value);
    std::fill(value.begin(), value.end(), '\0');
    if (!text) {
      std::cerr << "yixencipher: the value on line " << number
                << " could not be enciphered (too long?)\n";
      status = 1;
      continue;
    }
    std::cout << *text << '\n';
  }
  return status;
}
