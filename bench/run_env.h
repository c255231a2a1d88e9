// Settings scripts/bench hands the benchmarks through the environment.
#pragma once

#include <map>
#include <string>

namespace bench {

// The variable's value, or empty.
std::string setting(const char* name);

// KEY=VALUE lines of a file (such as the env file of the test slapd); empty
// when the file cannot be read.
std::map<std::string, std::string> readAssignments(const std::string& path);

// The resident memory of a process ("self" or a process id), in bytes; -1
// when unknown.
double residentBytes(const std::string& process);

}  // namespace bench
