// The directory the sample programs' process tests read: the sample
// configuration, with the numbered format that a message leaving its format
// to a profile without one carries (the traffic client's), and the
// exception element TestElementEMS with its queue and an error profile
// whose action sends exception messages to it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace sample_test {

inline constexpr char kNumberedFormat[] = "pylMsg00000002";

// Writes the directory to `path`; false when the sample cannot be read.
inline bool writeTestDirectory(const std::string& sampleLdif, const std::string& path) {
  std::ifstream in(sampleLdif);
  if (!in) return false;
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    out << line << '\n';
    if (line == "cn: DEMOCLIENT" || line == "cn: DEMOCOMPONENT")
      out << "messagelist: " << kNumberedFormat << '\n';
  }
  out << "\ndn: cn=" << kNumberedFormat << ",dc=MessageDescription,dc=Vela,o=demo\n"
      << "objectClass: MessageDescription\ncn: " << kNumberedFormat << "\nmessagetype: binary\n"
      << "\ndn: cn=TestElementEMS,dc=BusinessElement,dc=Vela,o=demo\n"
      << "objectClass: BusinessElement\ncn: TestElementEMS\navailability: 1\n"
      << "subnet: DEMONET@MQSeries\nnetworknamehi: DEMOQM\nnetworknamelo: DEMO.EXCEPTIONS\n"
      << "inlineservice: pylmqs5\n";
  std::ofstream file(path);
  file << out.str();
  return static_cast<bool>(file.flush());
}

}  // namespace sample_test
