// Writes the record directory of the C program test into a fresh folder
// (argument 1): the same LDIF file the object API's message tests use.
#include "messages/tests/record_directory.h"
#include "vela_test/directory_writer.h"

int main(int argc, char** argv) {
  return vela_test::runDirectoryWriter(argc, argv, zemphf_test::writeRecordDirectory);
}
