// Runs the console client's steps in the test process with its console
// lines captured.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace wub_cli_test {

// Arguments after the program name; argv[0] is "wubxfer".
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args) : texts_(args) {
    texts_.insert(texts_.begin(), "wubxfer");
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(texts_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// A console stand-in: what was written to out, what in supplies.
class Console {
 public:
  explicit Console(const std::string& input = "") : out_(std::tmpfile()), in_(std::tmpfile()) {
    std::fwrite(input.data(), 1, input.size(), in_);
    std::rewind(in_);
  }
  ~Console() {
    std::fclose(out_);
    std::fclose(in_);
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  std::FILE* out() { return out_; }
  std::FILE* in() { return in_; }
  std::string text() {
    std::fflush(out_);
    std::rewind(out_);
    std::string all;
    char piece[4096];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, out_)) > 0) all.append(piece, got);
    return all;
  }

 private:
  std::FILE* out_;
  std::FILE* in_;
};

}  // namespace wub_cli_test
