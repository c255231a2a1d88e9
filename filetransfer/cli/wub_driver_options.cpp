// The command line of the console client: arguments from standard input,
// the options and their values, a prebuilt XML file, and the checks that
// the options make a request.
#include <cctype>
#include <climits>
#include <cstring>
#include <new>

#include "oslayer/ascii_text.h"
#include "wub_file.h"
#include "wub_file_transfer_driver.h"
#include "wub_parameters.h"
#include "wub_path.h"
#include "wub_trace.h"
#include "wub_xml.h"

RAS1_DEFINE_UNIT("wub");

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

bool namesStandardInput(const char* argument) {
  char upper[6] = {};
  size_t length = std::strlen(argument);
  if (length != 5) return false;
  for (size_t i = 0; i < length; ++i)
    upper[i] = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(argument[i])));
  return std::strcmp(upper, "STDIN") == 0 || std::strcmp(upper, "SYSIN") == 0;
}

// A value of nothing but blanks, which the request's reader takes as none.
bool onlyBlanks(const char* value) {
  for (; *value != '\0'; ++value)
    if (!isSeparator(*value)) return false;
  return true;
}

using Options = WUB_FileTransferDriver::Options;

struct LetterSlot {
  char letter;
  const char* Options::*slot;
};

// Options whose value follows them.
constexpr LetterSlot kStringOptions[] = {
    {'f', &Options::filename},
    {'n', &Options::newFilename},
    {'s', &Options::sender},
    {'r', &Options::receiver},
    {'c', &Options::clientName},
    {'p', &Options::senderPath},
    {'o', &Options::receiverPath},
    {'d', &Options::delimiter},
    {'i', &Options::delimiter},
    {'l', &Options::recordSize},
    {'e', &Options::notifyResults},
    {'g', &Options::messageDescriptor},
    {'C', &Options::checkpointInterval},
    {'a', &Options::xmlSaveFile},
};

// The data-set allocation values, by the letter after "-x".
constexpr LetterSlot kAllocationOptions[] = {
    {'a', &Options::allocUnit}, {'b', &Options::blksize},   {'d', &Options::dsorg},
    {'i', &Options::dirblocks}, {'l', &Options::lrecl},     {'m', &Options::mgmtclass},
    {'n', &Options::disp},      {'o', &Options::storclass}, {'p', &Options::primary},
    {'r', &Options::recfm},     {'s', &Options::secondary}, {'u', &Options::unit},
    {'v', &Options::volume},
};

// Options without a value, and the fixed value each sets.
struct FlagOption {
  char letter;
  const char* Options::*slot;
  const char* value;
};
constexpr FlagOption kFlagOptions[] = {
    {'m', &Options::output, "Message"}, {'j', &Options::append, "Yes"},
    {'t', &Options::mode, "Text"},      {'u', &Options::recursive, "Yes"},
    {'z', &Options::compress, "No"},    {'R', &Options::recordMode, "Yes"},
    {'N', &Options::optionN, "Yes"},
};

// The longest wait -w takes: its milliseconds fit the get's 32-bit wait.
constexpr uint32_t kLongestWaitSeconds = INT32_MAX / 1000;

}  // namespace

WUB_Status WUB_FileTransferDriver::buildArg(char** cursor, char** token) {
  char* at = *cursor;
  while (*at != '\0' && isSeparator(*at)) ++at;
  if (*at == '\0') {
    *cursor = at;
    return WUB_EndOfData;
  }
  *token = at;
  while (*at != '\0' && !isSeparator(*at)) ++at;
  if (*at != '\0') *at++ = '\0';
  *cursor = at;
  return WUB_Success;
}

WUB_Status WUB_FileTransferDriver::convertStdinParms(int* argc, char*** argv) {
  RAS1_DEFINE_FUNCTION(trace);
  if (*argc < 2 || !namesStandardInput((*argv)[1])) return WUB_Success;
  try {
    stdinBuffer_.assign(WUB_STDIN_BUFFER_SIZE, '\0');
    stdinArgv_.assign(WUB_STDIN_MAX_TOKENS + 1, nullptr);
  } catch (const std::bad_alloc&) {
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  // Each line, its end dropped, followed by one blank; the last byte stays
  // the terminator.
  size_t used = 0;
  char line[WUB_STDIN_BUFFER_SIZE];
  while (std::fgets(line, sizeof line, in_) != nullptr) {
    size_t length = std::strcspn(line, "\r\n");
    if (used + length + 1 >= WUB_STDIN_BUFFER_SIZE) {
      std::fprintf(out_, "Standard input arguments exceed %u bytes\n", WUB_STDIN_BUFFER_SIZE - 1);
      return WUB_TraceExit(&trace, __LINE__, WUB_InsufficientBufferSize);
    }
    std::memcpy(stdinBuffer_.data() + used, line, length);
    used += length;
    stdinBuffer_[used++] = ' ';
  }
  char* cursor = stdinBuffer_.data();
  int count = 1;
  char* token = nullptr;
  while (buildArg(&cursor, &token) == WUB_Success) {
    if (count > static_cast<int>(WUB_STDIN_MAX_TOKENS)) {
      std::fprintf(out_, "Standard input holds more than %u arguments\n", WUB_STDIN_MAX_TOKENS);
      return WUB_TraceExit(&trace, __LINE__, WUB_InsufficientBufferSize);
    }
    stdinArgv_[static_cast<size_t>(count++)] = token;
  }
  if (count > 1) {
    stdinArgv_[0] = (*argv)[0];
    *argc = count;
    *argv = stdinArgv_.data();
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

void WUB_FileTransferDriver::setOwned(const char** slot, const char* value) {
  char* copy = WUBStrdup(value, this, __FILE__, __LINE__);
  if (copy == nullptr) throw std::bad_alloc();
  owned_.push_back(copy);
  *slot = copy;
}

const char* WUB_FileTransferDriver::optionValue(int argc, char** argv, int* index, size_t skip) {
  const char* argument = argv[*index];
  if (std::strlen(argument) > skip) return argument + skip;
  if (*index + 1 < argc) return argv[++*index];
  return nullptr;
}

WUB_Status WUB_FileTransferDriver::parseStringParm(int argc, char** argv, int* index, size_t skip,
                                                   const char** slot) {
  if (*slot != nullptr) return WUB_DuplicateParameter;
  const char* option = argv[*index];
  const char* value = optionValue(argc, argv, index, skip);
  if (value == nullptr) {
    std::fprintf(out_, "%s parameter value missing\n", option);
    return WUB_ParameterValueMissing;
  }
  setOwned(slot, value);
  return WUB_Success;
}

WUB_Status WUB_FileTransferDriver::parseYesNoOption(int argc, char** argv, int* index,
                                                    const char** slot) {
  const char* option = argv[*index];
  WUB_Status status = parseStringParm(argc, argv, index, 2, slot);
  if (status != WUB_Success) return status;
  if (std::strcmp(*slot, "Yes") != 0 && std::strcmp(*slot, "No") != 0) {
    // Said, as a bad number is: a silent exit leaves the user guessing.
    std::fprintf(out_, "%.2s parameter value \"%s\" is not Yes or No\n", option, *slot);
    return WUB_ParameterValueInvalid;
  }
  return WUB_Success;
}

WUB_Status WUB_FileTransferDriver::checkWholeNumber(const char* option, const char* text,
                                                    uint32_t least, uint32_t most,
                                                    uint32_t* number) {
  // Decimal digits alone: a sign, junk or an empty value would be taken as
  // another number than the one meant.
  if (*text == '\0' || WUB_Parameters::validateNumeric(text, number) != WUB_Success ||
      *number < least || *number > most) {
    std::fprintf(out_, "%.2s parameter value \"%s\" is not a whole number from %u to %u\n", option,
                 text, least, most);
    return WUB_ParameterValueInvalid;
  }
  return WUB_Success;
}

WUB_Status WUB_FileTransferDriver::parseIntegerParm(int argc, char** argv, int* index,
                                                    uint32_t most, int32_t* value) {
  const char* option = argv[*index];
  const char* text = optionValue(argc, argv, index, 2);
  if (text == nullptr) return WUB_ParameterValueMissing;
  uint32_t number = 0;
  const WUB_Status status = checkWholeNumber(option, text, 0, most, &number);
  if (status == WUB_Success) *value = static_cast<int32_t>(number);
  return status;
}

WUB_Status WUB_FileTransferDriver::parseCommandLineParms(int argc, char** argv, int* index,
                                                         const char* option) {
  if (std::strlen(option) < 3) return WUB_SyntaxError;
  for (const LetterSlot& rule : kAllocationOptions) {
    if (rule.letter == option[2])
      return parseStringParm(argc, argv, index, 3, &(options_.*rule.slot));
  }
  return WUB_SyntaxError;
}

WUB_Status WUB_FileTransferDriver::parseOption(int argc, char** argv, int* index) {
  const char* argument = argv[*index];
  if (!std::strcmp(argument, "-h") || !std::strcmp(argument, "--help")) {
    printUsage();
    return WUB_HelpRequest;
  }
  const char letter = argument[1];
  for (const LetterSlot& rule : kStringOptions) {
    if (rule.letter != letter) continue;
    WUB_Status status = parseStringParm(argc, argv, index, 2, &(options_.*rule.slot));
    if (letter == 'i') options_.delimiterFormat = "Binary";
    // The record length and checkpoint interval go as text, but are numbers;
    // a record of no bytes is none (the sender would fill whole buffers).
    uint32_t number = 0;
    if (status == WUB_Success && (letter == 'l' || letter == 'C'))
      status = checkWholeNumber(argument, options_.*rule.slot, letter == 'l' ? 1 : 0, UINT32_MAX,
                                &number);
    return status;
  }
  for (const FlagOption& rule : kFlagOptions) {
    if (rule.letter != letter) continue;
    options_.*rule.slot = rule.value;
    return WUB_Success;
  }
  WUB_Status status = WUB_Success;
  int32_t seconds = 0;
  switch (letter) {
    case 'k':
      return parseYesNoOption(argc, argv, index, &options_.persist);
    case 'w':
      status = parseIntegerParm(argc, argv, index, kLongestWaitSeconds, &seconds);
      if (status == WUB_Success) waitInterval_ = seconds * 1000;
      return status;
    case 'b':
      return parseIntegerParm(argc, argv, index, INT32_MAX, &unusedB_);
    case 'v':
      driverFlags_ |= WUB_DRIVER_VERBOSE;
      return WUB_Success;
    case 'x':
      status = parseCommandLineParms(argc, argv, index, argument);
      if (status != WUB_Success) std::fprintf(out_, "Invalid option:  \"%s\"\n", argv[*index]);
      return status;
    case '?':
      printUsage();
      return WUB_HelpRequest;
    default:
      std::fprintf(out_, "Invalid option:  \"%s\"\n", argument);
      return WUB_SyntaxError;
  }
}

WUB_Status WUB_FileTransferDriver::parseCommandLineParms(int argc, char** argv) {
  RAS1_DEFINE_FUNCTION(trace);
  try {
    messageBuffer_.assign(WUB_MESSAGE_BUFFER_SIZE, '\0');
    nativeMessageBuffer_.assign(WUB_MESSAGE_BUFFER_SIZE, '\0');
  } catch (const std::bad_alloc&) {
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  WUB_Status status = WUB_XML::initializeXML();
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  try {
    xml_.reset(new WUB_XML);
  } catch (const std::bad_alloc&) {
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  if (argc < 2) {
    printUsage();
    return WUB_TraceExit(&trace, __LINE__, WUB_SyntaxError);
  }
  try {
    for (int i = 1; i < argc && status == WUB_Success; ++i) {
      const char* argument = argv[i];
      if (argument[0] == '@') {
        status = readXML(argc, argv, &i);
        continue;
      }
      if (argument[0] != '-') {
        std::fprintf(out_, "Invalid parameter:   \"%s\"\n", argument);
        status = WUB_SyntaxError;
        continue;
      }
      status = parseOption(argc, argv, &i);
    }
  } catch (const std::bad_alloc&) {
    status = WUB_NoMemory;
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_FileTransferDriver::readXML(int argc, char** argv, int* index) {
  RAS1_DEFINE_FUNCTION(trace);
  const char* name = optionValue(argc, argv, index, 1);
  if (name == nullptr) {
    std::fprintf(out_, "%s parameter value missing\n", argv[*index]);
    return WUB_TraceExit(&trace, __LINE__, WUB_ParameterValueMissing);
  }
  WUB_File file;
  WUB_Status status = file.openFile(name, nullptr, WUB_OPEN_READ_STREAM, WUB_DATA_TEXT);
  if (status != WUB_Success) {
    std::fprintf(out_, "Unable to open xml file \"%s\"\n", name);
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  uint32_t length = 0;
  status = file.readFile(reinterpret_cast<uint8_t*>(messageBuffer_.data()), WUB_MESSAGE_BUFFER_SIZE,
                         &length);
  if (status != WUB_Success) {
    std::fprintf(out_, "Error reading XML File \"%s\"\n", name);
  } else if (length >= WUB_MESSAGE_BUFFER_SIZE) {
    // The request buffer keeps room for its terminator.
    std::fprintf(out_, "XML File \"%s\" does not fit the %u-byte request buffer\n", name,
                 WUB_MESSAGE_BUFFER_SIZE - 1);
    status = WUB_InsufficientBufferSize;
  }
  if (file.closeFile() != WUB_Success) std::fprintf(out_, "Error closing XML File \"%s\"\n", name);
  if (status != WUB_Success) {
    std::memset(messageBuffer_.data(), 0, messageBuffer_.size());
    return WUB_TraceExit(&trace, __LINE__, status);
  }
  messageBuffer_[length] = '\0';
  messageLength_ = length;
  std::memcpy(nativeMessageBuffer_.data(), messageBuffer_.data(), length + 1);
  nativeMessageLength_ = length;
  driverFlags_ |= WUB_DRIVER_PREBUILT_XML;
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_FileTransferDriver::displayMissingParm(const char* parameter, const char* option) {
  std::fprintf(out_, "\"%s\" - Parameter value missing - \"%s\" Command line option\n", parameter,
               option);
  return WUB_ParameterValueMissing;
}

WUB_Status WUB_FileTransferDriver::takeFolderOf(const char* option, const char** name,
                                                const char** path) {
  if (*name == nullptr) return WUB_Success;
  std::string full = *name;
  WUB_Path::correctSeparator(full.data());
  std::string directory, leaf;
  if (WUB_Path::stripFilename(full.c_str(), &directory, &leaf, 1) != WUB_Success)
    return WUB_Success;
  // A name ending in a separator names a folder: taken as the path with no
  // name, -f would send every file in it and -n keep the source's name.
  if (leaf.empty()) {
    std::fprintf(out_, "%s parameter value \"%s\" names a folder, not a file\n", option, *name);
    return WUB_InvalidPath;
  }
  if (*path != nullptr) {
    std::fprintf(out_, "Path specified with qualified filename\n");
    return WUB_SyntaxError;
  }
  if (directory.empty()) directory.assign(1, '/');
  try {
    setOwned(name, leaf.c_str());
    setOwned(path, directory.c_str());
  } catch (const std::bad_alloc&) {
    return WUB_NoMemory;
  }
  return WUB_Success;
}

WUB_Status WUB_FileTransferDriver::validateParms() {
  RAS1_DEFINE_FUNCTION(trace);
  if (driverFlags_ & WUB_DRIVER_PREBUILT_XML) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  if (options_.filename == nullptr && options_.senderPath == nullptr)
    return WUB_TraceExit(&trace, __LINE__, displayMissingParm("Filename or Path", "-f or -p"));
  // Taken as none, a blank name would send every file of the path.
  if (options_.filename != nullptr && onlyBlanks(options_.filename))
    return WUB_TraceExit(&trace, __LINE__, displayMissingParm("Source.Filename", "-f"));
  // Taken as none, a blank path would send the send folder's own files.
  if (options_.senderPath != nullptr && onlyBlanks(options_.senderPath))
    return WUB_TraceExit(&trace, __LINE__, displayMissingParm("Source.Path", "-p"));
  WUB_Status status = takeFolderOf("-f", &options_.filename, &options_.senderPath);
  if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  // An absolute new name says where the file goes, as -o would: joined to
  // the receiving folder it would name another place. A relative one's
  // folder lies below the receiver's path.
  if (options_.newFilename != nullptr && WUB_Path::isAbsolute(options_.newFilename)) {
    status = takeFolderOf("-n", &options_.newFilename, &options_.receiverPath);
    if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  }
  // A blank service names none: the request would be put nowhere.
  if (options_.sender == nullptr || onlyBlanks(options_.sender))
    return WUB_TraceExit(&trace, __LINE__, displayMissingParm("Source.BusinessService", "-s"));
  if (options_.receiver == nullptr || onlyBlanks(options_.receiver)) {
    return WUB_TraceExit(&trace, __LINE__, displayMissingParm("Destination.BusinessService", "-r"));
  }
  // Taken as none, a blank new name would send the file under its own.
  if (options_.newFilename != nullptr && onlyBlanks(options_.newFilename))
    return WUB_TraceExit(&trace, __LINE__, displayMissingParm("Destination.Filename", "-n"));
  // And a blank target path would place the file in the receiving folder.
  if (options_.receiverPath != nullptr && onlyBlanks(options_.receiverPath))
    return WUB_TraceExit(&trace, __LINE__, displayMissingParm("Destination.Path", "-o"));
  if (options_.delimiter != nullptr && options_.recordSize != nullptr) {
    std::fprintf(out_,
                 "Record delimiter (-d or -i) and record length (-l) parameters are mutually "
                 "exclusive\n");
    return WUB_TraceExit(&trace, __LINE__, WUB_SyntaxError);
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
