// One file transfer started from a console: the options (or a prebuilt
// XML file) become a "VelaFileTransfer" request, which is put to the
// sending connector's business service; the response is printed and its
// return code ends the run. One driver serves one run on one thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "wub_base.h"

class WUB_XML;

inline constexpr uint32_t WUB_DRIVER_PREBUILT_XML = 0x10000000;
inline constexpr uint32_t WUB_DRIVER_VERBOSE = 0x20000000;
inline constexpr uint32_t WUB_MESSAGE_BUFFER_SIZE = 32768;
inline constexpr uint32_t WUB_STDIN_BUFFER_SIZE = 4096;
inline constexpr uint32_t WUB_STDIN_MAX_TOKENS = 255;
// Three hours, in milliseconds.
inline constexpr int32_t WUB_DEFAULT_WAIT_INTERVAL = 10800000;
// Code of a response whose return code names no status.
inline constexpr int32_t WUB_UNKNOWN_RETURN_CODE = 189;

// A message record as the client fills it in: the properties left to the
// library (-2), no backout count (-1), no data.
PYLMSG_3 WUB_ClientMessage();

class WUB_FileTransferDriver : public WUB_Base {
 public:
  // The option values, one per option; null when the option was not given.
  struct Options {
    const char* sender = nullptr;
    const char* filename = nullptr;
    const char* senderPath = nullptr;
    const char* receiver = nullptr;
    const char* newFilename = nullptr;
    const char* receiverPath = nullptr;
    const char* clientName = nullptr;
    const char* xmlSaveFile = nullptr;
    const char* compress = nullptr;
    const char* delimiter = nullptr;
    const char* notifyResults = nullptr;
    const char* delimiterFormat = nullptr;
    const char* messageDescriptor = nullptr;
    const char* mode = nullptr;
    const char* append = nullptr;
    const char* persist = nullptr;
    const char* recordMode = nullptr;
    const char* optionN = nullptr;
    const char* output = nullptr;
    const char* recordSize = nullptr;
    const char* recursive = nullptr;
    const char* checkpointInterval = nullptr;
    const char* recfm = nullptr;
    const char* unit = nullptr;
    const char* dsorg = nullptr;
    const char* volume = nullptr;
    const char* allocUnit = nullptr;
    const char* primary = nullptr;
    const char* secondary = nullptr;
    const char* blksize = nullptr;
    const char* lrecl = nullptr;
    const char* dirblocks = nullptr;
    const char* mgmtclass = nullptr;
    const char* storclass = nullptr;
    const char* disp = nullptr;
  };

  // out receives every printed line, in the standard input's place reads
  // in (both stay the caller's).
  explicit WUB_FileTransferDriver(std::FILE* out = stdout, std::FILE* in = stdin);
  ~WUB_FileTransferDriver() override;

  // The run's steps, in their order; each returns its status.
  WUB_Status convertStdinParms(int* argc, char*** argv);
  WUB_Status parseCommandLineParms(int argc, char** argv);
  WUB_Status validateParms();
  WUB_Status constructMessage();
  WUB_Status sendRequest();
  // The status the response's Results.ReturnCode names (189 for no name).
  WUB_Status parseResults(int32_t* returnCode);
  void terminateVelaClient();

  // What the steps left behind, for the caller and for tests.
  const Options& options() const { return options_; }
  int32_t waitInterval() const { return waitInterval_; }
  uint32_t driverFlags() const { return driverFlags_; }
  std::string message() const { return std::string(messageBuffer_.data(), messageLength_); }
  std::string response() const;
  const PYLGETOPT_3& getOptions() const { return getOptions_; }
  const PYLPUTOPT_3& putOptions() const { return putOptions_; }
  const PYLSERVICE& service() const { return service_; }

 private:
  // One option at argv[*index]; *index moves past its value.
  WUB_Status parseOption(int argc, char** argv, int* index);
  WUB_Status parseCommandLineParms(int argc, char** argv, int* index, const char* option);
  WUB_Status parseStringParm(int argc, char** argv, int* index, size_t skip, const char** slot);
  WUB_Status parseYesNoOption(int argc, char** argv, int* index, const char** slot);
  // A whole number of at most most, in decimal digits alone.
  WUB_Status parseIntegerParm(int argc, char** argv, int* index, uint32_t most, int32_t* value);
  // The same check of an option's text, from least to most; the refusal
  // names option and text.
  WUB_Status checkWholeNumber(const char* option, const char* text, uint32_t least, uint32_t most,
                              uint32_t* number);
  const char* optionValue(int argc, char** argv, int* index, size_t skip);
  WUB_Status buildArg(char** cursor, char** token);
  WUB_Status readXML(int argc, char** argv, int* index);
  WUB_Status saveXML();
  WUB_Status displayMissingParm(const char* parameter, const char* option);
  // A qualified *name keeps its last part; its folder becomes *path, which
  // must not be given as well. A name that ends in a separator is refused
  // naming option.
  WUB_Status takeFolderOf(const char* option, const char** name, const char** path);
  // A name of option that does not fit its field of field bytes (with the
  // terminator) is refused naming both.
  WUB_Status checkNameFits(const char* option, const char* name, size_t field);
  WUB_Status initializeVelaClient();
  WUB_Status copyRequestText(const char* data, uint32_t length);
  void printUsage();
  void printVelaError(const char* title);
  // Whether the calling thread's last error (or its sub status) has this code.
  static bool lastErrorIs(uint32_t code);
  void setOwned(const char** slot, const char* value);

  std::FILE* out_;
  std::FILE* in_;
  HPYL handle_ = 0;
  HTHEME theme_ = 0;
  PYLSERVICE service_{};
  PYLPUTOPT_3 putOptions_{};
  PYLGETOPT_3 getOptions_{};
  PYLMSG_3 request_{};
  PYLMSG_3 response_{};
  uint32_t driverFlags_ = 0;
  int32_t unusedB_ = 0;
  int32_t waitInterval_ = WUB_DEFAULT_WAIT_INTERVAL;
  std::unique_ptr<WUB_XML> xml_;
  std::vector<char> messageBuffer_;
  std::vector<char> nativeMessageBuffer_;
  uint32_t messageLength_ = 0;
  uint32_t nativeMessageLength_ = 0;
  std::vector<char> stdinBuffer_;
  std::vector<char*> stdinArgv_;
  Options options_;
  std::vector<char*> owned_;
};
