#include "test_options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include "oslayer/ascii_text.h"

const std::string kZemTestUsage =
    "XML Test Utility\n"
    "\n"
    "usage: zemtest options...\n"
    "options:\n"
    "\n"
    "   -p            Print messages in human-readable format \n"
    "   -pr           Put messages using pylPutResponse() \n"
    "   -pq           Put messages using pylPutRequest() \n"
    "   -gr           Get messages using pylGetResponse() \n"
    "   -gq           Get messages using pylGetRequest() \n"
    "   -i            Read messages from standard input \n"
    "   -i fileName   Read messages from the specified file \n"
    "   -id           Read message data from standard input \n"
    "   -id fileName  Read message data from the specified file \n"
    "   -ir fileName  Specify the file with message for the put response \n"
    "                 -f can be used to specify format name \n"
    "   -it           Read data files in text mode.\n"
    "   -f formatName Specifies the input message's format name. \n"
    "                 Used together with -i to indicate that the \n"
    "                 input contains only the actual message data \n"
    "   -fi           Ignore format name.\n"
    "   -o            Write messages to standard output \n"
    "   -o fileName   Write messages to the specified file \n"
    "   -od           Write messages (data only) to standard output\n"
    "   -od fileName  Write messages (data only) to the specified file \n"
    "   -ot           Write data files in text mode.\n"
    "   -l number     Specify the number of messages to process. \n"
    "                 By default all available messages are processed.\n"
    "   -g format     Generate messages of the specified format\n"
    "   -e be         Specifies the business element name\n"
    "   -s service    Specifies the service name\n"
    "   -c client     Specifies the client name\n"
    "   -w            Wait forever for data\n"
    "   -w wait       Wait for a specified number of milliseconds for data.\n"
    "   -t object     Validates the specified definition.\n"
    "   -tf format    Validates the specified format definition\n"
    "   -tm mapName   Validates specified conversion map\n"
    "   -ex           Specifies the external xml\n"
    "   -vx           Validates the xml document\n"
    "   -en encoding  Encodes the output xml with the supplied encoding\n"
    "   -q            Be silent, do not print extra information\n"
    "   -d            Print debug information about message parsing\n"
    "   -d fileName   Print debug information to the specified file\n"
    "   -ns nameSpace Specifies the default namespace for accessing objects\n"
    "   -m mapName    Convert messages using the specified map \n"
    "   -x            Convert XML message by the \"FormatName_ConvertXML\" map\n"
    "   -r            Convert raw message by the \"FormatName_ConvertRaw\" map\n"
    "   -?            Print this help\n"
    "   -h            Print this help\n"
    "   --help        Print this help\n";

namespace {

[[noreturn]] void fail(const std::string& text) { throw ZemTestUsageError{text}; }

// The arguments left to read, with the value rule of every option: the
// next argument is a value unless it begins with '-'.
class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
  bool more() const { return next_ < args_.size(); }
  const std::string& take() { return args_[next_++]; }
  bool optional(std::string& value) {
    if (!more() || args_[next_].starts_with("-")) return false;
    value = take();
    return true;
  }
  std::string required(const char* option) {
    std::string value;
    if (!optional(value)) fail(std::string("Parameter required for option -") + option + ".");
    return value;
  }

 private:
  const std::vector<std::string>& args_;
  size_t next_ = 0;
};

// A decimal number as "%ld" reads it: blanks, a sign and digits, the rest
// ignored; false when no digit came. Values beyond 32 bits fail too.
bool readLong(const std::string& text, long& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && errno == 0 && value <= INT32_MAX && value >= INT32_MIN;
}

[[noreturn]] void unknown(const std::string& arg) { fail("Unknown option '" + arg + "'."); }

}  // namespace

void ZemTestOptions::parse(const std::vector<std::string>& args) {
  if (args.empty()) fail(kZemTestUsage);
  ArgReader in(args);
  while (in.more()) {
    const std::string& arg = in.take();
    if (arg == "--help") {
      help = true;
      return;
    }
    if (!arg.starts_with("-")) fail("An option is expected. Received: " + arg + " .");
    const char letter = static_cast<char>(osl::asciiLower(static_cast<unsigned char>(arg[1])));
    const char raw2 = arg.size() > 2 ? arg[2] : '\0';
    // -i and -o read their second letter in any case, the others exactly.
    const char second = (letter == 'i' || letter == 'o')
                            ? static_cast<char>(osl::asciiLower(static_cast<unsigned char>(raw2)))
                            : raw2;
    // Letters with two-letter forms refuse any other second letter.
    const auto only = [&](const char* seconds) {
      if (second != '\0' && std::string(seconds).find(second) == std::string::npos) unknown(arg);
    };
    std::string value;
    switch (letter) {
      case 'p':
        only("rq");
        if (second == 'r') {
          putResponse = true;
        } else if (second == 'q') {
          putRequest = true;
        } else {
          print = true;
        }
        break;
      case 'g':
        only("rq");
        if (second == 'r') {
          getResponse = true;
        } else if (second == 'q') {
          getRequest = true;
        } else {
          value = in.required("g");
          if (!validateFormat && !validateMap) defName = value;
        }
        break;
      case 'i':
        only("drt");
        if (second == 'd') {
          // Message data alone, from the file or standard input, as its
          // usage says; -f names the format.
          dataInput = true;
          if (in.optional(value))
            inputFile = value;
          else
            inputStdin = true;
        } else if (second == 'r') {
          responseInputFile = in.required("ir");
        } else if (second == 't') {
          textInput = true;
        } else if (in.optional(value)) {
          inputFile = value;
        } else {
          inputStdin = true;
        }
        break;
      case 'f':
        only("i");
        if (second == 'i')
          ignoreFormatName = true;
        else
          formatName = in.required("f");
        break;
      case 'o':
        only("dt");
        if (second == 't') {
          textOutput = true;
          break;
        }
        if (second == 'd') dataOnlyOutput = true;
        if (in.optional(value))
          outputFile = value;
        else
          outputStdout = true;
        break;
      case 'l': {
        const std::string text = arg.size() > 2 ? arg.substr(2) : in.required("l");
        long number = 0;
        if (!readLong(text, number) || number <= 0) fail("Value for the -l option is invalid.");
        count = static_cast<int32_t>(number);
        break;
      }
      case 'e':
        only("nx");
        if (second == 'n')
          encoding = in.required("en");
        else if (second == 'x')
          externalXml = true;
        else
          beName = in.required("e");
        break;
      case 's':
        serviceName = in.required("s");
        break;
      case 'c':
        clientName = in.required("c");
        break;
      case 'w': {
        long number = 0;
        if (!in.optional(value)) {
          waitMs = -1;
        } else {
          if (!readLong(value, number) || number < 0) fail("Value for the -w option is invalid.");
          waitMs = static_cast<int32_t>(number);
        }
        break;
      }
      case 't':
        if (second == 'f') {
          validateFormat = true;
          defName = in.required("tf");
        } else if (second == 'm') {
          validateMap = true;
          mapName = in.required("tm");
        } else {
          only("");
          validateFormat = validateMap = true;
          mapName = in.required("t");
          defName = mapName;
        }
        break;
      case 'v':
        if (second != 'x') unknown(arg);
        validateXml = true;
        break;
      case 'q':
        quiet = true;
        break;
      case 'd':
        debug = true;
        if (in.optional(value)) debugFile = value;
        break;
      case 'n':
        if (second != 's') unknown(arg);
        nameSpace = in.required("ns");
        break;
      case 'm':
        mapName = in.required("m");
        break;
      case 'x':
        convertXml = true;
        break;
      case 'r':
        convertRaw = true;
        break;
      case '?':
      case 'h':
        help = true;
        return;
      default:
        unknown(arg);
    }
  }
}

void ZemTestOptions::check() const {
  if (externalXml && inputFile.empty() && !inputStdin)
    fail("At least one of the following input options should be specified: -i, -i fileName");
  if (validateFormat || validateMap) return;
  if (convertXml && convertRaw) fail("The -r and -x options cannot be specified together.");
  if (!mapName.empty() && (convertXml || convertRaw))
    fail("The -m can not be specified with either the -r or -x options.");
  const int inputs = !defName.empty() + inputStdin + !inputFile.empty() + getRequest +
                     (getResponse && !putRequest);
  if (inputs > 1)
    fail("Only one of the following input options can be specified: -i, -i fileName, -g, -gr, -gq");
  if (inputs == 0)
    fail(
        "At least one of the following input options should be specified: -i, -i fileName, -g, "
        "-gr, -gq");
  if (dataInput && formatName.empty()) fail("The -id option requires the -f option");
  if (putRequest && putResponse)
    fail("Only one of the following input options can be specified: -pr, -pq");
  if (outputStdout && !outputFile.empty())
    fail("Only one of the following input options can be specified: -o, -o fileName");
  if (getRequest && beName.empty()) fail("Options -pr and -gq require the -e option");
  if (putResponse && !getRequest) fail("The -pr option requires the -gq option");
  if ((getResponse || putRequest) && clientName.empty())
    fail("Options -pq and -gr require the -c option");
  if (putRequest && serviceName.empty()) fail("The -pq option requires the -s option");
}
