// pylmqs5damaged: lists or deletes the messages a queue manager kept aside
// because they failed their check (state 3).
//   pylmqs5damaged QMGR                 lists them, one a line
//   pylmqs5damaged QMGR --remove SEQ    deletes message SEQ
//   pylmqs5damaged QMGR --remove-all    deletes every one
//   pylmqs5damaged QMGR --salvage       copies every readable message of a
//                                       file damaged at the page level into
//                                       a new file, keeps the old one aside
//                                       and lists what it could not read
// The queue manager must exist; its file is found as the exit finds it.
#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "file_store/qmgr_location.h"
#include "qmgr/queue_manager.h"
#include "qmgr/salvage.h"

namespace {

constexpr char kUsage[] =
    "usage: pylmqs5damaged QMGR [--remove SEQUENCE | --remove-all | --salvage]\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool asksForHelp(int argc, char** argv) {
  const std::string_view first = argc == 2 ? argv[1] : "";
  return first == "-?" || first == "-h" || first == "--help";
}

bool parseSequence(std::string_view text, int64_t& sequence) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), sequence);
  return error == std::errc() && end == text.data() + text.size() && sequence > 0;
}

void list(mqs::QueueManager& qm, const std::string& path) {
  const auto damaged = qm.damagedMessages();
  for (const mqs::DamagedMessage& message : damaged)
    std::printf("%lld %s %s %lld\n", static_cast<long long>(message.sequence),
                message.queue.empty() ? "?" : message.queue.c_str(), message.msgIdText.c_str(),
                static_cast<long long>(message.dataBytes));
  std::printf("%zu damaged message(s) in %s\n", damaged.size(), path.c_str());
}

int salvage(const std::string& folder, const std::string& qmgr, const std::string& path) {
  const mqs::SalvageReport report = mqs::salvageQueueManager(folder, qmgr);
  for (const std::string& item : report.unreadable) std::printf("not read: %s\n", item.c_str());
  std::printf("%lld message(s) of %lld queue(s) copied into %s; the damaged file is kept as %s\n",
              static_cast<long long>(report.messages), static_cast<long long>(report.queues),
              path.c_str(), report.keptAs.c_str());
  return 0;
}

int run(int argc, char** argv) {
  if (asksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A queue manager's name never begins with '-'; no option but the
  // three of the usage is known.
  for (int i = 1; i < argc && i < 3; ++i) {
    const std::string_view word = argv[i];
    if (word.starts_with("-") &&
        (i == 1 || (word != "--remove" && word != "--remove-all" && word != "--salvage"))) {
      std::fprintf(stderr, "pylmqs5damaged: unknown option '%s'\n", argv[i]);
      return usage();
    }
  }
  if (argc != 2 && argc != 3 && argc != 4) return usage();
  const std::string qmgr = argv[1];
  const std::string_view option = argc > 2 ? argv[2] : "";
  int64_t sequence = 0;
  if (argc == 3 && option != "--remove-all" && option != "--salvage") return usage();
  if (argc == 4 && (option != "--remove" || !parseSequence(argv[3], sequence))) return usage();
  if (!mqs::validQueueManagerName(qmgr)) {
    std::fprintf(stderr, "pylmqs5damaged: invalid queue manager name [%s]\n", qmgr.c_str());
    return 1;
  }
  const std::string folder = mqs::queueManagerFolder();
  const std::string path = folder + "/" + qmgr + ".qmgr";
  // Opening a queue manager creates a missing one: this tool only looks.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    std::fprintf(stderr, "pylmqs5damaged: no queue manager file %s\n", path.c_str());
    return 1;
  }
  if (info.st_size == 0) {
    std::fprintf(stderr, "pylmqs5damaged: queue manager file %s is empty\n", path.c_str());
    return 1;
  }
  // A file damaged at the page level cannot be opened as a queue manager:
  // the salvage reads it on its own.
  if (option == "--salvage") return salvage(folder, qmgr, path);
  mqs::QueueManager qm(folder, qmgr);
  if (argc == 2) {
    list(qm, path);
    return 0;
  }
  const int removed = qm.removeDamaged(sequence);
  std::printf("%d damaged message(s) removed from %s\n", removed, path.c_str());
  if (argc == 4 && removed == 0) {
    std::fprintf(stderr, "pylmqs5damaged: %s holds no damaged message %s\n", path.c_str(), argv[3]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pylmqs5damaged: %s\n", error.what());
    return 1;
  }
}
