/*
 * Replaces a file through osl::replaceFile, reporting success only if all bytes were written and
 * no failure came back.
 */
#include "vobutil/whole_file.h"

#include <cstdio>

#include "oslayer/file_replace.h"

bool vobReplaceFile(const std::string& path, std::string_view contents) {
  return osl::replaceFile(path, [&](std::FILE* out) {
           return std::fwrite(contents.data(), 1, contents.size(), out) == contents.size();
         }) == osl::ReplaceFailure::kNone;
}
