// Loads the fixture set from the directory a URL names, in a process of
// its own (so an LDIF file is read from disk into a fresh store), and
// prints the description of every stored object, one per line.
//   vobmf_fixture_reader URL
#include <exception>
#include <iostream>

#include "definition_fixtures.h"
#include "vobcore/repository.h"
#include "vobmf/msg_format_module.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vobmf_fixture_reader URL\n";
    return 2;
  }
  try {
    vobInitMsgFormatApi();
    VobRepository repository(argv[1]);
    for (const VobId& id : fixtures::allIds())
      std::cout << fixtures::describe(repository.get(id)->impl()) << '\n';
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
