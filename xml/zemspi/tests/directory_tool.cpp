// Writes the service functions' test directory into a fresh folder
// (argument 1) for the C program's test.
#include "spi_fixture.h"
#include "vela_test/directory_writer.h"

int main(int argc, char** argv) {
  return vela_test::runDirectoryWriter(argc, argv, spi_test::writeDirectory);
}
