#include "wub_diff.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "wub_file.h"

extern "C" WUB_Status WUB_DiffProcessing(int argc, char** argv, uint32_t* offset,
                                         uint32_t* reserved) {
  if (reserved != nullptr) *reserved = 0;
  if (argc < 3 || argv == nullptr) {
    std::printf("wubdiff <file1> <file2>\n");
    return WUB_Success;
  }
  std::vector<uint8_t> first(WUB_COPY_BUFFER_SIZE), second(WUB_COPY_BUFFER_SIZE);
  auto one = std::make_unique<WUB_File>();
  auto two = std::make_unique<WUB_File>();
  if (one->openFile(argv[1], nullptr, WUB_OPEN_READ_STREAM, WUB_DATA_BINARY) != WUB_Success) {
    std::printf("Unable to open \"%s\"\n", argv[1]);
    return WUB_CompareFile1NotFound;
  }
  if (two->openFile(argv[2], nullptr, WUB_OPEN_READ_STREAM, WUB_DATA_BINARY) != WUB_Success) {
    std::printf("Unable to open \"%s\"\n", argv[2]);
    return WUB_CompareFile2NotFound;
  }
  uint32_t at = 0;
  while (true) {
    uint32_t count1 = 0, count2 = 0;
    one->readFile(first.data(), static_cast<uint32_t>(first.size()), &count1);
    two->readFile(second.data(), static_cast<uint32_t>(second.size()), &count2);
    if (count1 == 0 && count2 == 0) {
      std::printf("Files Match!\n");
      return WUB_Success;
    }
    uint32_t common = count1 < count2 ? count1 : count2;
    for (uint32_t i = 0; i < common; ++i) {
      if (first[i] != second[i]) {
        std::printf("Files match up to %d\n", static_cast<int>(at + i));
        if (offset != nullptr) *offset = at + i;
        return WUB_FilesDiffer;
      }
    }
    if (count1 != count2) {
      std::printf("Files Match up to %d\n", static_cast<int>(at + common));
      if (offset != nullptr) *offset = at + common;
      return WUB_FilesDiffer;
    }
    at += count1;
  }
}
