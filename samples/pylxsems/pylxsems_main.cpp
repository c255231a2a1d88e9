// pylxsems: the exception-message server over the ActiveX messaging API,
// its window as a console. Each line of standard input is one event:
//   name [TEXT]            the element name (an empty one disables start)
//   action DISPLAY|RETURN  the action
//   verbose on|off         the verbose check box
//   start | stop | quit    the buttons
// While RETURN runs, the queue is polled once a second. The output box is
// standard output. -?, -h and --help print the usage; the program takes
// no other argument.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "ems_form.h"

namespace {

constexpr int kTickMillis = 1000;

constexpr const char* kUsage =
    "Usage: pylxsems [-h]\n"
    "\n"
    "The exception-message server over the ActiveX messaging API. Each line of\n"
    "standard input is one event of its form:\n"
    "  name [TEXT]            the element name (an empty one disables start)\n"
    "  action DISPLAY|RETURN  the action (DISPLAY at first)\n"
    "  verbose on|off         verbose lines of RETURN (on at first)\n"
    "  start | stop | quit    the form's buttons\n"
    "While RETURN runs the element's queue is polled once a second.\n";

// False for quit or the end of input.
bool handle(pylxsems::EmsForm& form, const std::string& line) {
  std::istringstream words(line);
  std::string command, argument;
  words >> command;
  std::getline(words >> std::ws, argument);
  if (command == "quit") return false;
  if (command == "name") {
    form.SetElementName(argument);
  } else if (command == "action" && (argument == "DISPLAY" || argument == "RETURN")) {
    form.SelectAction(argument == "DISPLAY" ? pylxsems::kDisplay : pylxsems::kReturn);
  } else if (command == "verbose" && (argument == "on" || argument == "off")) {
    form.SetVerbose(argument == "on");
  } else if (command == "start") {
    if (!form.State().startEnabled) std::cerr << "Start is disabled\n";
    form.Start();
  } else if (command == "stop") {
    if (form.State().stopEnabled) form.Stop();
  } else if (!command.empty()) {
    std::cerr << "unknown: " << line << "\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help =
        argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "-?") == 0 ||
                      std::strcmp(argv[1], "--help") == 0);
    if (!help) std::fprintf(stderr, "pylxsems: unknown option '%s'\n", argv[1]);
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  pylxsems::EmsForm form([](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
  std::string pending;
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, form.State().timerEnabled ? kTickMillis : -1);
    if (ready == 0) {
      form.Tick();
      continue;
    }
    if (ready < 0 && errno == EINTR) continue;
    // Any other failure would come back at once, round after round.
    if (ready < 0) {
      std::fprintf(stderr, "pylxsems: the commands cannot be awaited: %s\n", std::strerror(errno));
      return 1;
    }
    char buffer[4096];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::fprintf(stderr, "pylxsems: the commands cannot be read: %s\n", std::strerror(errno));
      return 1;
    }
    if (got == 0) return 0;
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!handle(form, line)) return 0;
    }
    // A line longer than any command is dropped.
    if (pending.size() > 4096) pending.clear();
  }
}
