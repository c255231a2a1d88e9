// The directory the sample programs' process tests read: the sample
// configuration, with the numbered format that a message leaving its format
// to a profile without one carries (the traffic client's), and the
// exception element TestElementEMS with its queue DEMO.EXCEPTIONS and the
// exception service EMSSERVICE that leads there.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sample_test {

inline constexpr char kNumberedFormat[] = "pylMsg00000002";
// The format the exception messages arrive in.
inline constexpr char kExceptionFormat[] = "pylMsg00000000";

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
      << "inlineservice: pylmqs5\n"
      << "\ndn: cn=EMSCOMPONENT,dc=BusinessComponent,dc=Vela,o=demo\n"
      << "objectClass: BusinessComponent\ncn: EMSCOMPONENT\nelement: TestElementEMS\n"
      << "messagelist: DEMOREQ\nmessagelist: " << kExceptionFormat << '\n'
      << "\ndn: cn=" << kExceptionFormat << ",dc=MessageDescription,dc=Vela,o=demo\n"
      << "objectClass: MessageDescription\ncn: " << kExceptionFormat << "\nmessagetype: binary\n"
      << "\ndn: cn=EMSSERVICE,dc=BusinessService,dc=Vela,o=demo\n"
      << "objectClass: BusinessService\ncn: EMSSERVICE\nrouteentry: 10;EMSCOMPONENT\n";
  std::ofstream file(path);
  file << out.str();
  return static_cast<bool>(file.flush());
}

// A fresh `folder` with the directory in etc/ and this process's settings
// naming it, the queue manager DEMOQM in the folder and the sample node:
// the programs it starts inherit them. False when the directory cannot be
// written.
inline bool prepareSampleRun(const std::string& sampleLdif, const std::string& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/etc");
  if (!writeTestDirectory(sampleLdif, folder + "/etc/sample.ldif")) return false;
  const std::string directory = "file://" + folder + "/etc/sample.ldif/cn=context,o=demo";
  setenv("PYLDIR", directory.c_str(), 1);
  setenv("PYLDIREXITS", "pylldap", 1);
  setenv("PYLNODENAME", "DEMONODE", 1);
  setenv("PYLMQS_QMGR", "DEMOQM", 1);
  setenv("PYLMQS_QMGRDIR", folder.c_str(), 1);
  setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
  return true;
}

// Runs a program to its end: its exit status (-1 when a signal ended it),
// its output in `output`.
template <typename Peers>
int runToEnd(Peers& peers, const std::string& tag, const std::vector<std::string>& argv,
             std::string* output) {
  const int status = peers.finish(peers.start(tag, argv));
  *output = peers.output(tag);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sample_test
