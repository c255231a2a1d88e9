// Settings scripts/bench hands the benchmarks through the environment.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench {

// The variable's value, or empty.
std::string setting(const char* name);

// KEY=VALUE lines of a file (such as the env file of the test slapd); empty
// when the file cannot be read.
std::map<std::string, std::string> readAssignments(const std::string& path);

// The broker exit's settings (PYLMQSC_HOST, _PORT, _USER, _PASSWORD...) of
// the throw-away broker whose env file RABBITMQ_ENV_FILE names, as
// NAME=VALUE; empty without one.
std::vector<std::string> brokerSettings();

// The process id of the throw-away broker RABBITMQ_ENV_FILE names (its
// folder's server.pid), or empty.
std::string brokerProcess();

// The resident memory of a process ("self" or a process id), in bytes; -1
// when unknown.
double residentBytes(const std::string& process);

// The peak resident memory of a process (VmHWM) since it started or since
// the last resetPeakResident, in bytes; -1 when unknown.
double peakResidentBytes(const std::string& process);

// Starts the process's peak resident memory afresh from its present size;
// false when the kernel refused.
bool resetPeakResident(const std::string& process);

// The CPU time (user and system) a process ("self" or a process id) has
// used so far, in seconds, to the nanosecond, its ended threads included;
// -1 when unknown.
double cpuSeconds(const std::string& process);

// The CPU time of the ended children a process has waited for, in
// seconds; -1 when unknown.
double waitedChildrenCpuSeconds(const std::string& process);

}  // namespace bench
