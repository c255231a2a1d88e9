#include "traffic_settings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "hozbase/hoz_getopt.h"
#include "value_forms.h"

namespace hozclnt {
namespace {

constexpr int32_t kMinimumSize = 256;
// A message is made whole in memory, and the layer copies it with its
// trailers under a 32-bit length: sizes near 2 GiB can never be sent.
constexpr int32_t kMostSize = 1 << 30;
// The API's name fields hold 132 bytes with their NUL: a longer name would
// be cut to another element's, service's or profile's name.
constexpr size_t kNameMost = 131;

// What one option read has found so far.
struct Reading {
  int errors = 0;
  bool usage = false;
};

void refuse(Reading& r, std::FILE* out, const char* text) {
  std::fputs(text, out);
  ++r.errors;
}

// Seconds with a fraction into whole milliseconds, clamped to 32 bits.
int32_t toMillis(double seconds) {
  const double millis = std::trunc(seconds * 1000.0);
  if (!(millis > -2147483648.0)) return INT32_MIN;
  if (!(millis < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(millis);
}

// The texts of -s and -c are read with %d, whose result past an int is
// undefined: every number in them must fit one.
bool numbersFit(const char* value, char option, Reading& r, std::FILE* out) {
  for (const char* p = value; *p;) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
      ++p;
      continue;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(p, &end, 10);
    if (errno == ERANGE || n > INT32_MAX) {
      std::fprintf(out, "hozclnt: a number of -%c is past %d\n", option, INT32_MAX);
      ++r.errors;
      return false;
    }
    p = end;
  }
  return true;
}

// A value that is none of the option's forms is refused as such, naming
// both: sscanf and atof would read what they stop short at as 0.
bool inForm(const char* value, char option, const char* separators, NumberKind kind,
            const char* forms, Reading& r, std::FILE* out) {
  if (numbersInForm(value, separators, kind) > 0) return true;
  std::fprintf(out, "hozclnt: option -%c takes %s, not '%s'\n", option, forms, value);
  ++r.errors;
  return false;
}

void readKind(const char* value, TrafficSettings& s, Reading& r, std::FILE* out) {
  switch (std::tolower(static_cast<unsigned char>(value[0]))) {
    case 't':
      s.kind = TrafficKind::Transactions;
      return;
    case 'd':
      s.kind = TrafficKind::Datagrams;
      return;
    case 'm':
      s.kind = TrafficKind::Mixed;
      return;
    default:
      std::fputs("Data type must be transactions, datagrams, or mixed\n", out);
      r.usage = true;
  }
}

void readSize(const char* value, TrafficSettings& s, Reading& r, std::FILE* out) {
  if (!inForm(value, 's', "-::", NumberKind::Whole, "n, start-end or start-end:delta:count", r,
              out) ||
      !numbersFit(value, 's', r, out))
    return;
  int start = 0, end = 0, delta = 0, count = 0;
  const int n = std::sscanf(value, "%d-%d:%d:%d", &start, &end, &delta, &count);
  if (n <= 1) {
    s.minSize = s.maxSize = start;
  } else if (n == 2) {
    s.minSize = start;
    s.maxSize = end;
    if (end < start) refuse(r, out, "Minimum data size must be smaller than maximum data size\n");
  } else if (n == 3) {
    refuse(r, out, "You must specify a count with a delta value\n");
  } else if (s.waitMode == 2) {
    refuse(r, out, "You can not specify a ramp value on both -i and -s\n");
  } else if (s.count != -1) {
    refuse(r, out, "You can not specify a ramp value and -c\n");
  } else {
    s.sizeRamp = true;
    s.minSize = start;
    s.maxSize = end;
    s.sizeStep = std::abs(delta) * (end < start ? -1 : 1);
    s.sizePerStep = std::abs(count);
  }
  if (s.minSize < kMinimumSize || s.maxSize < kMinimumSize)
    refuse(r, out, "Minimum Data size is 256\n");
  if (s.minSize > kMostSize || s.maxSize > kMostSize) {
    std::fprintf(out, "hozclnt: a message size of -s is at most %d bytes\n", kMostSize);
    ++r.errors;
  }
}

// A negative time-out (or none a number holds) would be waited for ever:
// the check compares it unsigned.
void readTimeout(const char* value, TrafficSettings& s, Reading& r, std::FILE* out) {
  if (!inForm(value, 't', "", NumberKind::Decimal, "seconds", r, out)) return;
  const double seconds = std::atof(value);
  if (!(seconds >= 0)) refuse(r, out, "Timeout must be greater than or equal to 0\n");
  s.timeoutMillis = toMillis(seconds);
}

void readWait(const char* value, TrafficSettings& s, Reading& r, std::FILE* out) {
  if (!inForm(value, 'i', "-::", NumberKind::Decimal,
              "seconds as n, start-end or start-end:delta:seconds", r, out))
    return;
  double start = 0, end = 0, delta = 0, period = 0;
  const int n = std::sscanf(value, "%lf-%lf:%lf:%lf", &start, &end, &delta, &period);
  const char* negative = "Wait must be greater than or equal to 0\n";
  if (n <= 1) {
    if (start < 0) refuse(r, out, negative);
    s.waitMode = start == 0 ? 0 : 1;
    s.minWait = s.maxWait = toMillis(start);
  } else if (n == 2) {
    s.waitMode = 1;
    s.minWait = toMillis(start);
    s.maxWait = toMillis(end);
    if (start > end) refuse(r, out, "Minimum wait must be smaller than maximum wait\n");
    if (start < 0 || end < 0) refuse(r, out, negative);
  } else if (n == 3) {
    refuse(r, out, "You must specify a time with a delta value\n");
  } else {
    if (s.sizeRamp) refuse(r, out, "You can not specify a ramp value on both -i and -s\n");
    if (s.count != -1) refuse(r, out, "You can not specify a ramp value and -c\n");
    if (start < 0 || end < 0) refuse(r, out, negative);
    if (period < start) refuse(r, out, "Wait Increment must be greater than Minimum Wait\n");
    s.waitMode = 2;
    s.minWait = toMillis(start);
    s.maxWait = toMillis(end);
    // Made positive before the clamp: the clamp's lowest value has no
    // positive int.
    s.waitStep = toMillis(std::fabs(delta)) * (start > end ? -1 : 1);
    s.waitPeriod = toMillis(std::fabs(period));
  }
}

void readCount(const char* value, TrafficSettings& s, Reading& r, std::FILE* out) {
  if (s.sizeRamp || s.waitMode == 2) {
    refuse(r, out, "You can not specify a ramp value and -c\n");
    return;
  }
  if (!inForm(value, 'c', ":", NumberKind::Whole, "count or count:set", r, out) ||
      !numbersFit(value, 'c', r, out))
    return;
  int count = 0, set = 0;
  const int n = std::sscanf(value, "%d:%d", &count, &set);
  // A count below -1 would never reach 0: it would run as -1 does, unasked.
  if (count < -1 || (n == 2 && set < 0)) {
    refuse(r, out, "hozclnt: -c takes a count of -1 or more and a set size of 0 or more\n");
    return;
  }
  s.count = count;
  if (n == 2) {
    s.setSize = set;
    if (count != -1 && set > count) s.setSize = count;
  }
}

void readMsgId(const char* value, TrafficSettings& s) {
  char text[32];
  std::snprintf(text, sizeof text, "%-*.*s", 23, 23, value);
  std::memset(s.msgId, 0, sizeof s.msgId);
  std::memcpy(s.msgId, text, 23);
  s.hasMsgId = true;
}

}  // namespace

ReadOutcome readTrafficCommandLine(int argc, char** argv, TrafficSettings& s, std::FILE* out) {
  Reading r;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-?") || !std::strcmp(argv[i], "-h") ||
        !std::strcmp(argv[i], "--help"))
      return ReadOutcome::Help;
  }
  // Long options are none of this program's; named whole, not letter by
  // letter.
  for (int i = 1; i < argc; ++i) {
    if (!std::strncmp(argv[i], "--", 2) && argv[i][2] != '\0') {
      std::fprintf(out, "hozclnt: unknown option '%s'\n", argv[i]);
      return ReadOutcome::Errors;
    }
  }
  hoz_optind = 0;
  hoz_opterr = 0;
  for (int c; (c = hoz_getopt(argc, argv, "d:m:s:i:c:Tpt:aq?h")) != -1;) {
    switch (c) {
      case 'd':
        readKind(hoz_optarg, s, r, out);
        break;
      case 'm':
        readMsgId(hoz_optarg, s);
        break;
      case 's':
        readSize(hoz_optarg, s, r, out);
        break;
      case 'i':
        readWait(hoz_optarg, s, r, out);
        break;
      case 'c':
        readCount(hoz_optarg, s, r, out);
        break;
      case 't':
        readTimeout(hoz_optarg, s, r, out);
        break;
      case 'T':
        s.tag = true;
        break;
      case 'p':
        s.pause = true;
        break;
      case 'a':
        s.alert = true;
        break;
      case 'q':
        s.quiet = true;
        break;
      default:
        if (std::strchr("dmsict", hoz_optopt))
          std::fprintf(out, "hozclnt: option -%c needs a value\n", hoz_optopt);
        else
          std::fprintf(out, "hozclnt: unknown option '-%c'\n", hoz_optopt);
        return ReadOutcome::Errors;
    }
  }
  std::string* operands[] = {&s.client, &s.service, &s.putProfile, &s.getProfile};
  const char* const operandNames[] = {"client", "service", "put profile", "get profile"};
  for (int i = 0; i < 4 && hoz_optind + i < argc; ++i) {
    *operands[i] = argv[hoz_optind + i];
    if (operands[i]->size() > kNameMost) {
      std::fprintf(out, "hozclnt: the %s name has %zu characters, at most %zu\n", operandNames[i],
                   operands[i]->size(), kNameMost);
      ++r.errors;
    }
  }
  if (r.usage) return ReadOutcome::Usage;
  return r.errors ? ReadOutcome::Errors : ReadOutcome::Run;
}

void writeTrafficUsage(std::FILE* out) {
  static const char* const kLines[] = {
      "Usage:\n",
      "    hozclnt [-a] [-q] [-d type] [-p] [-T] [-s start[-end[:delta:count]]]\n",
      "            [-i start[-end[:delta:seconds]]]\n",
      "            [-c count[:set]]\n",
      "            [-m msg_id] [-t timeout]\n",
      "            [Client] [Service] [Put Profile] [Get Profile]\n\n",
      "    -a            - send alert if transaction aborted (NOTIFY).\n",
      "    -q            - quiet mode.\n",
      "    -d type       - message type (transaction/datagrams/mixed) of data sent.\n",
      "    -p            - pauses before exit.\n",
      "    -s size       - size of the message.\n",
      "    -i interval   - time interval between messages.\n",
      "    -c count[:set]- number of messages to be sent. Optionally sent\n",
      "                    in sets using the same route (theme).\n",
      "                    A count of -1 indicates to run forever.\n",
      "    -m msg_id     - message id used.\n",
      "    -t timeout    - maximum time waiting for a response.\n\n",
      "    -T tag buffer - attach tag buffer.\n\n",
      "    Default for Client is ClientGroup1\n",
      "    Default for Service is TestService\n\n",
      "    size and interval may be specified as:\n",
      "       n                         a constant value\n",
      "       start-end                 a pseudo-random pattern within the range\n",
      "       start-end:delta:interval  a increase/decrease after each \n",
      "                                 count (-s) or time interval (-i).\n",
  };
  for (const char* line : kLines) std::fputs(line, out);
}

}  // namespace hozclnt
