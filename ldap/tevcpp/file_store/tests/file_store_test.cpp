/*
 * Runs the LDIF file store against files written into the fixture's folder, mostly through
 * DConnection and at times through FFStore or FFConnection directly. A typical test writes a file,
 * opens a connection, makes a change, lets the disconnect save it, and then checks the file or a
 * fresh connection. The loaded tree belongs to the process and not to a connection, so the order
 * of closing, forgetting and opening decides whether a later connection sees the tree in memory or
 * the file. Errors come back in slots that a test has to free and clear before it uses them again.
 */
#include <fcntl.h>
#include <ldap.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "file_store/connection.h"
#include "file_store/store.h"
#include "store_fixture.h"
#include "test_peer.h"
#include "tevcpp/dconnection.h"
#include "vela_test/shell_command.h"
#include "vela_test/thread_wakeups.h"

namespace {

// The error code and LDAP result of a slot, then frees the error.
struct Failure {
  // Both codes stay 0 when the slot held no error, so a test can compare with 0 to mean success.
  int32_t code = 0;
  int32_t ldap = 0;
};

// Takes the slot by reference and sets it to null, so it can serve the next call and the error is
// not freed twice. The codes are copied first because they go with the error.
Failure take(DConnection& connection, DException*& error) {
  Failure failure;
  if (error != nullptr) {
    failure = {error->getResultCode(), error->getLdapErrorCode()};
    connection.deleteObject(error);
    error = nullptr;
  }
  return failure;
}

// True when the entry is there to read.
bool connectionRead(DConnection& connection, const char* dn) {
  DException* error = nullptr;
  DEntry* entry = connection.read(dn, nullptr, &error);
  // Success needs an entry and an empty slot; it is worked out before both are freed.
  const bool found = entry != nullptr && error == nullptr;
  connection.deleteObject(entry);
  take(connection, error);
  return found;
}

// Null results count as 0, since a search that finds nothing returns null. Counting moves the
// results' own cursor to the end.
int countEntries(SearchResults* results) {
  int count = 0;
  for (DEntry* entry = results ? results->first() : nullptr; entry; entry = results->next())
    ++count;
  return count;
}

TEST_F(StoreTest, LoadsChildFirstAndDuplicates) {
  // The child stands before its parent, and the parent comes twice. The load must accept both
  // oddities and keep the first "o=acme", so that o reads "acme" and not "second".
  const std::string path = write("store.ldif",
                                 "dn: cn=child,o=acme\ncn: child\n\n"
                                 "dn: o=acme\no: acme\n\n"
                                 "dn: o=acme\no: second\n");
  DConnection connection;
  open(connection, path);
  DException* error = nullptr;
  DEntry* child = connection.read("CN=child, O=acme", &error);
  ASSERT_NE(child, nullptr);
  // The DN comes back as the file spells it, not as the request did.
  EXPECT_STREQ(child->getDN(), "cn=child,o=acme");
  DEntry* parent = connection.read("o=acme", &error);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(firstText(connection, parent, "o"), "acme");
  connection.deleteObject(child);
  connection.deleteObject(parent);
}

TEST_F(StoreTest, FailedLoadsLeaveNoTree) {
  // The first file holds an entry whose parent does not exist, the second an entry under the DN of
  // the monitor, which the store keeps for itself.
  const std::string cases[] = {"dn: cn=orphan,o=nowhere\ncn: orphan\n",
                               "dn: CN=Monitor\ncn: monitor\n"};
  for (int i = 0; i < 2; ++i) {
    DConnection connection;
    DException* error = nullptr;
    connection.connect(url(write("bad.ldif", cases[i])).c_str(), 0, &error);
    const Failure failure = take(connection, error);
    EXPECT_EQ(failure.code, 604) << "the dispatch reports the failed open";
    EXPECT_FALSE(FFStore::instance().loaded()) << cases[i];
  }
  // The store itself reports the add's error.
  FFConnection store;
  // The same orphan file without DConnection in between: the store's code is 601 and carries the
  // LDAP reason, where the dispatch above gave 604.
  DException* error = nullptr;
  store.connect(url(write("orphan.ldif", cases[0])).c_str(), 0, &error);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->getResultCode(), 601);
  EXPECT_EQ(error->getLdapErrorCode(), LDAP_NO_SUCH_OBJECT);
  // The temporary connection is there only to free the error.
  DConnection().deleteObject(error);
  EXPECT_FALSE(FFStore::instance().loaded());
}

// The file ends where an existing file ends: a context DN after it may
// hold '/', and a folder above it '='.
TEST_F(StoreTest, AUrlNamesItsFileWhateverSlashesOrEqualsItsFolderAndDnHold) {
  std::filesystem::create_directory(folder + "/d=1");
  const std::string path = write("d=1/store.ldif", "dn: o=acme\no: acme\n\n");
  // The three endings are no DN, a plain DN and a DN with a slash inside a value; the last would
  // mislead a search for the final slash.
  for (const char* after : {"", "/o=acme", "/cn=a/b,o=acme"}) {
    forgetStore();
    DConnection connection;
    open(connection, path + after);
    EXPECT_EQ(FFStore::instance().path(), path) << after;
  }
  // The directory layer puts the scheme before an absolute path: the store
  // (and what its save failures name) still has the path itself.
  forgetStore();
  DConnection connection;
  DException* error = nullptr;
  // The path brings its own leading slash, so four slashes follow the scheme, which is also in
  // upper case. The store must still end up with the plain path.
  connection.connect(("FILE:///" + path + "/o=acme").c_str(), 0, &error);
  ASSERT_EQ(error, nullptr);
  EXPECT_EQ(FFStore::instance().path(), path);
}

TEST_F(StoreTest, EncodedValuesSurviveASave) {
  const std::string path = write("store.ldif", "dn: o=acme\no: acme\n\n");
  {
    DConnection connection;
    open(connection, path);
    DEntry* entry = connection.newDEntry("cn=\xc3\xa9t\xc3\xa9,o=acme");
    // LDIF cannot write any of the three values as plain text: one starts with a blank, one has
    // bytes outside ASCII and one holds a zero byte. The DN has bytes outside ASCII as well.
    Attribute* values = connection.newAttribute("description", " leading blank");
    values->addValue("caf\xc3\xa9");
    // The length of 4 counts a, the zero byte, b and c, but not the zero that ends the literal.
    Dbinary withZero{4, const_cast<char*>("a\0bc")};
    values->addValue(&withZero);
    entry->addAttribute(values);
    DException* error = nullptr;
    connection.add(entry, &error);
    ASSERT_EQ(error, nullptr);
    connection.deleteObject(entry);
    // Disconnecting by hand rather than by the end of the scope lets the test see an error of the
    // save.
    connection.disconnect(&error);
    ASSERT_EQ(error, nullptr);
  }
  // The backup is the file as it was before this save, byte for byte.
  EXPECT_EQ(read(path + ".txt"), "dn: o=acme\no: acme\n\n");
  const std::string saved = read(path);
  // The double colon marks a Base64 value, here for the DN itself.
  EXPECT_NE(saved.find("dn:: "), std::string::npos);
  // The reader accepts this end marker, but a save does not write it.
  EXPECT_EQ(saved.find("++EOF++"), std::string::npos);
  forgetStore();
  DConnection connection;
  open(connection, path);
  DException* error = nullptr;
  DEntry* entry = connection.read("cn=\xc3\xa9t\xc3\xa9,o=acme", &error);
  ASSERT_NE(entry, nullptr);
  // Asks for all values as binary, whichever kind they were stored as, so the three can be read in
  // one list. The list is separate from the entry and freed by itself.
  DList* values = entry->getAttribute("description")->getBinaryValues();
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->size(), 3);
  // The counts are bytes: " leading blank" has 14, and "caf" with the two bytes of the accented
  // letter has 5.
  EXPECT_EQ(std::string(static_cast<Dbinary*>(values->getFirst())->data, 14), " leading blank");
  EXPECT_EQ(std::string(static_cast<Dbinary*>(values->getNext())->data, 5), "caf\xc3\xa9");
  const auto* binary = static_cast<Dbinary*>(values->getNext());
  // Compared by length, because a comparison as C strings would stop at the zero byte after "a".
  EXPECT_EQ(std::string(binary->data, binary->length), std::string("a\0bc", 4));
  connection.deleteObject(values);
  connection.deleteObject(entry);
}

// "definition:: " is the legal empty Base64 value: it reads as the empty
// value, not as the text "::".
TEST_F(StoreTest, AnEmptyBase64ValueIsTheEmptyValue) {
  // One value has a blank after the double colon and the other has nothing at all; both must read
  // as empty.
  const std::string path =
      write("store.ldif", "dn: o=acme\no: acme\ndefinition:: \ndescription::\n\n");
  DConnection connection;
  open(connection, path);
  DException* error = nullptr;
  DEntry* entry = connection.read("o=acme", &error);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(firstText(connection, entry, "definition"), "");
  EXPECT_EQ(firstText(connection, entry, "description"), "");
  connection.deleteObject(entry);
}

TEST_F(StoreTest, EndMarkerAndContinuationsAreRead) {
  // The first blank of a continuation line only marks the fold and is dropped, while the second
  // belongs to the value: "one" and "  two" join to "one two".
  const std::string path =
      write("store.ldif", "dn: o=acme\ndescription: one\n  two\no: acme\n\n++EOF++\n");
  DConnection connection;
  open(connection, path);
  DException* error = nullptr;
  DEntry* entry = connection.read("o=acme", &error);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(firstText(connection, entry, "description"), "one two");
  connection.deleteObject(entry);
}

TEST_F(StoreTest, InterruptedSaveLeavesTheOldFile) {
  const std::string original = std::string(kPeople);
  const std::string path = write("store.ldif", original);
  DConnection connection;
  open(connection, path);
  DEntry* entry = connection.newDEntry("cn=big,o=acme");
  // 4096 bytes of value cannot fit under the limit of 512 bytes set below, so the save is sure to
  // fail part way.
  entry->addAttribute(connection.newAttribute("description", std::string(4096, 'x').c_str()));
  DException* error = nullptr;
  connection.add(entry, &error);
  connection.deleteObject(entry);
  ASSERT_EQ(error, nullptr);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error that the store can report.
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit goes down; the hard limit stays, so the old value can be set again without
  // privileges.
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  // The save happens here, while the limit is in force.
  connection.disconnect(&error);
  // Put back before the first check, since a failed ASSERT leaves the test and would keep the
  // limit for the rest of the process.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->getResultCode(), 606);
  // The texts of the failure, then the file and the system's word on it.
  char* dumped = error->ToString();
  const std::string shown = dumped ? dumped : "";
  connection.freeString(dumped);
  EXPECT_NE(shown.find("infoMsg: ERROR: can not disconnect"), std::string::npos) << shown;
  EXPECT_NE(shown.find("infoSMsg: Operations error: " + path + ": File too large"),
            std::string::npos)
      << shown;
  connection.deleteObject(error);
  EXPECT_EQ(read(path), original);
  // The dot after the name matches both a leftover temporary file and a ".txt" backup, as the
  // backup is made only once the new contents are complete.
  for (const auto& file : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(file.path().filename().string().find("store.ldif."), std::string::npos)
        << file.path();
}

// A store whose name leaves no room for ".txt" cannot keep its backup: the
// save fails naming both files, before anything is written, and loses
// nothing (the file and the changed tree as they were). One name short of
// that saves as ever.
TEST_F(StoreTest, AStoreNameWithNoRoomForTheBackupFailsClearlyAndLosesNothing) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // Keeps the count of 's' characters below positive: even a limit of 11 gives names of 8 and 7
  // characters, with 3 and 2 of them before ".ldif".
  ASSERT_GT(longest, 10);
  // The suffix ".txt" adds four characters. With a limit of 255, a name of 252 needs 256 for its
  // backup and fails, while one of 251 needs exactly 255 and fits. The failing length comes first,
  // so the folder holds nothing but its store when the files are listed.
  for (const long length : {longest - 3, longest - 4}) {
    SCOPED_TRACE(length);
    forgetStore();
    const std::string original = std::string(kPeople);
    // The 5 is the length of ".ldif", so the whole name has the wanted length.
    const std::string name = std::string(static_cast<size_t>(length) - 5, 's') + ".ldif";
    const std::string path = write(name, original);
    DConnection connection;
    open(connection, path);
    DEntry* entry = connection.newDEntry("cn=kept,o=acme");
    entry->addAttribute(connection.newAttribute("description", "kept"));
    DException* error = nullptr;
    connection.add(entry, &error);
    connection.deleteObject(entry);
    ASSERT_EQ(error, nullptr);
    connection.disconnect(&error);
    if (length == longest - 4) {
      EXPECT_EQ(error, nullptr);
      EXPECT_EQ(read(path + ".txt"), original);
      EXPECT_NE(read(path).find("cn=kept,o=acme"), std::string::npos);
      if (error) connection.deleteObject(error);
      // The rest of the loop checks the failed save only.
      continue;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getResultCode(), 606);
    char* dumped = error->ToString();
    const std::string shown = dumped ? dumped : "";
    connection.freeString(dumped);
    connection.deleteObject(error);
    EXPECT_NE(shown.find(path + ": its backup " + path + ".txt cannot be made: File name too long"),
              std::string::npos)
        << shown;
    EXPECT_EQ(read(path), original);
    std::vector<std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(folder))
      files.push_back(file.path().filename().string());
    // Neither a temporary file nor a backup may be there.
    EXPECT_EQ(files, std::vector<std::string>{name});
    // The loaded tree still holds the change.
    DConnection again;
    // A tree with unsaved changes is not dropped when its last connection lets go, so this
    // connection finds the entry that the file lacks.
    open(again, path);
    error = nullptr;
    DEntry* kept = again.read("cn=kept,o=acme", &error);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(firstText(again, kept, "description"), "kept");
    again.deleteObject(kept);
    std::filesystem::remove(path);
  }
}

// Whether another process could take the file's write lock now.
bool lockFree(const std::string& path) {
  // A flock belongs to the open file description, not to the process. This separate open therefore
  // conflicts with a lock the store holds in the same process, just as another process would.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // LOCK_NB makes a held lock answer at once instead of waiting. A lock won here is dropped again
  // by the close.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

// A change holds the file's lock until its save; a change that failed
// holds it no longer than its connection.
TEST_F(StoreTest, AChangeHoldsTheFileLockUntilItIsSaved) {
  const std::string path = write("store.ldif", kPeople);
  struct Case {
    const char* dn;
    bool stored;
  };
  // The order matters: the second case adds nothing itself, yet the last check of the loop expects
  // the entry that the first case saved.
  for (const Case& c : {Case{"cn=new,o=acme", true}, Case{"cn=new,o=nowhere", false}}) {
    DConnection connection;
    open(connection, path);
    // Opening and reading the store takes no write lock.
    EXPECT_TRUE(lockFree(path)) << c.dn;
    DEntry* entry = connection.newDEntry(c.dn);
    entry->addAttribute(connection.newAttribute("cn", "new"));
    DException* error = nullptr;
    connection.add(entry, &error);
    connection.deleteObject(entry);
    EXPECT_EQ(error == nullptr, c.stored) << c.dn;
    if (error != nullptr) connection.deleteObject(error);
    // The lock is taken before the add is tried, so even the refused add still holds it.
    EXPECT_FALSE(lockFree(path)) << c.dn;
    error = nullptr;
    connection.disconnect(&error);
    EXPECT_EQ(error, nullptr) << c.dn;
    // After a save the name leads to a new file that nobody has locked; after the refused add the
    // disconnect has to let go of the old one.
    EXPECT_TRUE(lockFree(path)) << c.dn;
    EXPECT_EQ(read(path).find("dn: cn=new,o=acme") != std::string::npos, true) << c.dn;
  }
}

// A change behind another process's long-held lock sleeps between its
// tries: woken a few times a second, not every few milliseconds, and done
// soon once the lock is let go.
TEST_F(StoreTest, AChangeBehindALongHeldLockIsSeldomWoken) {
  const std::string path = write("store.ldif", kPeople);
  DConnection connection;
  open(connection, path);
  // A descriptor of its own blocks the store as another process would.
  const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // Zero means that the thread has not started yet. It is atomic because both threads use it,
  // while error needs no guard: this thread reads it only after the join.
  std::atomic<pid_t> changer{0};
  DException* error = nullptr;
  std::thread change([&] {
    // The kernel's thread id, by which the wakeups are counted.
    changer = gettid();
    DEntry* entry = connection.newDEntry("cn=late,o=acme");
    entry->addAttribute(connection.newAttribute("cn", "late"));
    connection.add(entry, &error);
    connection.deleteObject(entry);
  });
  ASSERT_TRUE(vela_test::waitUntil([&] { return changer != 0; }));
  // Past the first short pauses, then one measured second of holding.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // By now the wait has gone on for half a second. The lock is held for about 1.5 seconds in all,
  // far within the 30 seconds after which lockForWrite gives up.
  const int64_t before = vela_test::threadWakeups(changer);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const int64_t after = vela_test::threadWakeups(changer);
  ::close(holder);
  change.join();
  EXPECT_EQ(take(connection, error).code, 0);
  ASSERT_GE(before, 0);
  // At most 30 wakeups in a second mean an average pause of 33 ms or more; a try every 5 ms would
  // show about 200.
  EXPECT_LE(after - before, 30) << "woken that often in one second of holding";
  connection.disconnect(&error);
  EXPECT_EQ(error, nullptr);
  EXPECT_NE(read(path).find("dn: cn=late,o=acme"), std::string::npos);
}

// Another writer saves while this process reads the file: its tree is
// then the old file's, so its first change reads the new one again and its
// save keeps the other writer's entry.
TEST_F(StoreTest, AFileReplacedWhileItIsReadIsReadAgainBeforeAChange) {
  std::string entries;
  // So many entries make the load last long enough for the other thread to swap the file in the
  // middle of it.
  for (int i = 0; i < 40000; ++i)
    entries += "dn: cn=filler" + std::to_string(i) + ",o=acme\nobjectclass: person\ncn: filler" +
               std::to_string(i) + "\n\n";
  const std::string path = write("store.ldif", std::string(kPeople) + "\n" + entries);
  // The same contents with one more entry, so that the saved file shows which of the two was read
  // last.
  const std::string replacement =
      write("other.ldif", read(path) + "dn: cn=other,o=acme\nobjectclass: person\ncn: other\n\n");
  // The other writer's save: a new file under the name once the read began.
  bool renamedWhileOpen = false;
  std::thread other([&] {
    // The bound on the polls ends the thread even if it never catches the file open.
    for (int polls = 0; polls < 200000 && !renamedWhileOpen; ++polls) {
      // Linux lists the open descriptors of the process here as links. One that leads to the path
      // shows that the load has the file open.
      for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor may close between the listing and this call; with an error code that is no
        // exception, just no match.
        std::error_code ignored;
        if (std::filesystem::read_symlink(fd.path(), ignored) == path) {
          // The rename swaps the name in one step, while the load goes on reading the old file
          // through its descriptor.
          renamedWhileOpen = ::rename(replacement.c_str(), path.c_str()) == 0;
          break;
        }
      }
      std::this_thread::yield();
    }
  });
  DConnection connection;
  open(connection, path);
  other.join();
  // Without the swap during the load the rest would prove nothing.
  ASSERT_TRUE(renamedWhileOpen);
  DEntry* entry = connection.newDEntry("cn=new,o=acme");
  entry->addAttribute(connection.newAttribute("cn", "new"));
  DException* error = nullptr;
  // The tree came from the old file, whose inode is not the one now under the name. The add has to
  // notice this and load again before it changes anything.
  connection.add(entry, &error);
  connection.deleteObject(entry);
  ASSERT_EQ(error, nullptr);
  connection.disconnect(&error);
  ASSERT_EQ(error, nullptr);
  const std::string saved = read(path);
  EXPECT_NE(saved.find("dn: cn=other,o=acme"), std::string::npos);
  EXPECT_NE(saved.find("dn: cn=new,o=acme"), std::string::npos);
  // The last filler shows that the second load took the whole file.
  EXPECT_NE(saved.find("dn: cn=filler39999,o=acme"), std::string::npos);
}

// A connection reads the file as it is when it connects, whether the
// connections made before it have closed or still work, and once the last
// one closes nothing stays loaded: the next may name another file.
TEST_F(StoreTest, AConnectionReadsTheFileAsItIsWhenItConnects) {
  const struct {
    const char* what;
    bool firstStaysOpen;
    bool fileChanges;
    const char* secondFile;
    const char* seen;
  } cases[] = {
      {"changed after the first closed", false, true, "store.ldif", "cn=new,o=acme"},
      {"changed while the first works", true, true, "store.ldif", "cn=new,o=acme"},
      {"another file after the first closed", false, false, "other.ldif", "o=other"},
  };
  for (const auto& c : cases) {
    // Both files are written anew for each case, as an earlier case may have changed them.
    const std::string path = write("store.ldif", kPeople);
    write("other.ldif", "dn: o=other\no: other\n\n");
    DConnection first;
    open(first, path);
    DException* error = nullptr;
    EXPECT_TRUE(connectionRead(first, "cn=John Smith,o=acme")) << c.what;
    if (!c.firstStaysOpen) {
      first.disconnect(&error);
      ASSERT_EQ(error, nullptr) << c.what;
      // The store's state is only looked at under its lock, like every operation on it.
      std::lock_guard<std::recursive_mutex> guard(FFStore::instance().mutex());
      EXPECT_FALSE(FFStore::instance().loaded()) << c.what;
    }
    if (c.fileChanges) write("store.ldif", std::string(kPeople) + "\ndn: cn=new,o=acme\ncn: new\n");
    DConnection second;
    open(second, folder + "/" + c.secondFile);
    EXPECT_TRUE(connectionRead(second, c.seen)) << c.what;
    if (c.firstStaysOpen) {
      // Both connections share the one tree, so the reload for the second shows the new entry to
      // the first as well.
      EXPECT_TRUE(connectionRead(first, c.seen)) << c.what;
    }
  }
}

TEST_F(StoreTest, FilterMatchesWholeWords) {
  DConnection connection;
  open(connection, write("store.ldif", kPeople));
  struct Case {
    const char* filter;
    int found;
  };
  // A value matches as a whole or by a word in it: "smith" finds "John Smith", but "mith" does
  // not, as it starts inside a word. With a star the start of any word is enough, so jo* finds
  // both "John Smith" and "Ann Jones". The filter without parentheses is accepted too.
  const Case cases[] = {
      {"(cn=jo*)", 2},
      {"(cn=smith)", 1},
      {"(cn=mith)", 0},
      {"(cn=john smith)", 1},
      {"objectclass=*", 3},
      {"(&(objectclass=person)(!(sn=jones)))", 1},
      {"(|(sn=Jones)(sn=Smith))", 2},
  };
  for (const Case& c : cases) {
    DException* error = nullptr;
    SearchResults* results = connection.search("o=acme", 2, c.filter, nullptr, false, &error);
    EXPECT_EQ(countEntries(results), c.found) << c.filter;
    const Failure failure = take(connection, error);
    if (c.found == 0) {
      EXPECT_EQ(failure.ldap, LDAP_NO_SUCH_OBJECT) << c.filter;
    }
    connection.deleteObject(results);
  }
  // Two filters side by side, an attribute name with a hyphen and a missing parenthesis are each
  // refused, which is a different error from finding nothing.
  for (const char* invalid : {"(cn=a)(cn=b)", "(object-class=x)", "(cn=a"}) {
    DException* error = nullptr;
    EXPECT_EQ(connection.search("o=acme", 2, invalid, nullptr, false, &error), nullptr);
    ASSERT_NE(error, nullptr) << invalid;
    EXPECT_STREQ(TevcppTestPeer::secondary(error), "ERROR: invalid filter");
    connection.deleteObject(error);
  }
}

TEST_F(StoreTest, FailedModificationChangesNothing) {
  DConnection connection;
  open(connection, write("store.ldif", kPeople));
  // The first change could be made, the second cannot, as sn has no such value. The entry must
  // then show neither, so mail has to be missing below.
  ModificationSet* set = connection.newModificationSet();
  set->add(MOD_OP_ADD, connection.newAttribute("mail", "js@acme"));
  set->add(MOD_OP_DELETE, connection.newAttribute("sn", "nothere"));
  DException* error = nullptr;
  connection.modify("cn=John Smith,o=acme", set, &error);
  connection.deleteObject(set);
  EXPECT_EQ(take(connection, error).ldap, LDAP_NO_SUCH_ATTRIBUTE);
  DEntry* entry = connection.read("cn=John Smith,o=acme", &error);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->getAttribute("mail"), nullptr);
  EXPECT_NE(entry->getAttribute("sn"), nullptr);
  connection.deleteObject(entry);
  // Replacing an attribute that the entry lacks is an error in this store and does not add it.
  Modification* replaceMissing =
      connection.newModification(MOD_OP_REPLACE, connection.newAttribute("title", "x"));
  connection.modify("cn=John Smith,o=acme", replaceMissing, &error);
  EXPECT_EQ(take(connection, error).ldap, LDAP_NO_SUCH_ATTRIBUTE);
  connection.deleteObject(replaceMissing);
}

TEST_F(StoreTest, RemoveRenameAndMove) {
  DConnection connection;
  open(connection, write("store.ldif", kPeople));
  DException* error = nullptr;
  // The root entry of the file still has people below it.
  connection.remove("o=acme", &error);
  EXPECT_EQ(take(connection, error).ldap, LDAP_NOT_ALLOWED_ON_NONLEAF);
  connection.rename("cn=Ann Jones,o=acme", "cn=Ann Miller", true, &error);
  ASSERT_EQ(error, nullptr);
  DEntry* renamed = connection.read("cn=Ann Miller,o=acme", &error);
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->getAttribute("cn")->size(), 1);
  EXPECT_EQ(firstText(connection, renamed, "cn"), "Ann Miller");
  connection.deleteObject(renamed);
  // The fourth form of the name is the new parent, here the entry's own DN, which would cut it off
  // from the tree.
  connection.rename("cn=Ann Miller,o=acme", "cn=Ann Miller", "cn=Ann Miller,o=acme", true, &error);
  EXPECT_EQ(take(connection, error).code, 608) << "an entry cannot move below itself";
  // An empty parent moves the entry to the top, so its DN becomes the RDN alone.
  connection.rename("cn=John Smith,o=acme", "cn=John Smith", "", false, &error);
  ASSERT_EQ(error, nullptr);
  DEntry* moved = connection.read("cn=John Smith", &error);
  EXPECT_NE(moved, nullptr);
  connection.deleteObject(moved);
  // Asking clears the mark: the changes above answer 1 once, and with nothing new the second call
  // gives 0.
  EXPECT_EQ(connection.isChanged(), 1);
  EXPECT_EQ(connection.isChanged(), 0);
}

// What the store takes it must read back: an entry whose written form
// passes the reader's bounds is refused by add, modify and rename alike,
// the store stays as it was, and a large entry within them saves and
// loads again.
TEST_F(StoreTest, EntriesPastTheFileBoundsAreRefusedAndTheFileStillLoads) {
  const std::string path = write("store.ldif", kPeople);
  // The 12 MiB value is accepted and the 17 MiB one refused. The cases below start from the
  // accepted entry and grow it past the bound in other ways.
  const std::string fits(12 * 1024 * 1024, 'f');
  const std::string tooLong(17 * 1024 * 1024, 't');
  {
    DConnection connection;
    open(connection, path);
    DException* error = nullptr;
    // Leaves the error in the shared slot, so the caller checks and clears it after each call.
    const auto add = [&](const char* dn, const std::string& value) {
      DEntry* entry = connection.newDEntry(dn);
      entry->addAttribute(connection.newAttribute("description", value.c_str()));
      connection.add(entry, &error);
      connection.deleteObject(entry);
    };
    add("cn=big,o=acme", tooLong);
    EXPECT_EQ(take(connection, error).ldap, LDAP_ADMINLIMIT_EXCEEDED);
    EXPECT_EQ(connection.read("cn=big,o=acme", &error), nullptr);
    // The read of the missing entry filled the slot, which must be empty again for the next add.
    take(connection, error);
    add("cn=large,o=acme", fits);
    ASSERT_EQ(error, nullptr);

    // Each value would pass alone, but 12 + 5 = 17 MiB together do not: the bound is on the whole
    // entry.
    Modification* grow = connection.newModification(
        MOD_OP_ADD,
        connection.newAttribute("description", fits.substr(0, 5 * 1024 * 1024).c_str()));
    connection.modify("cn=large,o=acme", grow, &error);
    connection.deleteObject(grow);
    EXPECT_EQ(take(connection, error).ldap, LDAP_ADMINLIMIT_EXCEEDED);
    DEntry* kept = connection.read("cn=large,o=acme", &error);
    ASSERT_NE(kept, nullptr);
    // Still the one value, so the refused one left no trace.
    EXPECT_EQ(kept->getAttribute("description")->size(), 1);
    connection.deleteObject(kept);

    // Renamed in place or moved, the entry is checked under its new DN
    // before it leaves the old one.
    const std::string longRdn = "cn=" + std::string(3 * 1024 * 1024, 'r');
    // The long name counts in the DN and again as a cn value: 12 + 3 + 3 = 18 MiB.
    connection.rename("cn=large,o=acme", longRdn.c_str(), true, &error);
    EXPECT_EQ(take(connection, error).ldap, LDAP_ADMINLIMIT_EXCEEDED);
    // The same name with a new parent, the top, so that the path for moves is checked as well.
    connection.rename("cn=large,o=acme", longRdn.c_str(), "", true, &error);
    EXPECT_EQ(take(connection, error).ldap, LDAP_ADMINLIMIT_EXCEEDED);
    kept = connection.read("cn=large,o=acme", &error);
    EXPECT_NE(kept, nullptr);
    connection.deleteObject(kept);
    // The refused changes must not keep the accepted entry from being saved.
    connection.disconnect(&error);
    ASSERT_EQ(error, nullptr);
  }
  forgetStore();
  DConnection connection;
  open(connection, path);
  DException* error = nullptr;
  DEntry* reloaded = connection.read("cn=large,o=acme", &error);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(firstText(connection, reloaded, "description"), fits);
  connection.deleteObject(reloaded);
}

TEST_F(StoreTest, CompareAndMonitor) {
  DConnection connection;
  open(connection, write("store.ldif", kPeople));
  DException* error = nullptr;
  Attribute* sn = connection.newAttribute("sn", "SMITH");
  // The stored value is spelled in another letter case, so the comparison ignores case.
  EXPECT_TRUE(connection.compare("cn=John Smith,o=acme", sn, &error));
  // One matching value is not enough once the attribute has a second that the entry lacks. The
  // answer is then false without an error.
  sn->addValue("other");
  EXPECT_FALSE(connection.compare("cn=John Smith,o=acme", sn, &error));
  EXPECT_EQ(error, nullptr);
  connection.deleteObject(sn);
  DEntry* monitor = connection.read("cn=monitor", &error);
  ASSERT_NE(monitor, nullptr);
  // Nothing has been changed through the store at this point, so the counter stands at zero.
  EXPECT_EQ(firstText(connection, monitor, "modsCompleted"), "0");
  connection.deleteObject(monitor);
  // Refused in any letter case, as this DN is the store's own.
  DEntry* fake = connection.newDEntry("CN=Monitor");
  fake->addAttribute(connection.newAttribute("cn", "x"));
  connection.add(fake, &error);
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(TevcppTestPeer::secondary(error), "Invalid dn");
  connection.deleteObject(error);
  connection.deleteObject(fake);
  // A base that does not exist is an error even for scope 0, with the LDAP text in the message.
  SearchResults* none = connection.search("o=nowhere", 0, "(cn=*)", nullptr, false, &error);
  EXPECT_EQ(none, nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_NE(text(connection, error->ToString()).find("infoSMsg: No such object"),
            std::string::npos);
  connection.deleteObject(error);
}

TEST_F(StoreTest, BindChecksAStoredPassword) {
  const std::string path = write("store.ldif",
                                 "dn: o=acme\no: acme\n\n"
                                 "dn: cn=admin,o=acme\ncn: admin\n"
                                 "userPassword: {SHA}W6ph5Mm5Pz8GgiULbPgzG37mj9g=\n\n"
                                 "dn: cn=clear,o=acme\ncn: clear\nuserPassword: secret\n");
  struct Case {
    const char* dn;
    const char* password;
    bool accepted;
  };
  const Case cases[] = {
      {"cn=admin,o=acme", "password", true},
      {"cn=admin,o=acme", "wrong", false},
      {"cn=clear,o=acme", "secret", true},
      {"cn=clear,o=acme", "Secret", false},
      {nullptr, nullptr, true},
      {"cn=nobody,o=acme", "x", true},
  };
  DConnection connection;
  open(connection, path);
  for (const Case& c : cases) {
    DException* error = nullptr;
    connection.authenticate(c.dn, c.password, &error);
    EXPECT_EQ(error == nullptr, c.accepted)
        << (c.dn ? c.dn : "anonymous") << " " << (c.password ? c.password : "");
    if (error != nullptr) {
      EXPECT_EQ(error->getResultCode(), 602);
    }
    connection.deleteObject(error);
  }
}

TEST_F(StoreTest, AsynchronousErrorsAreCopies) {
  DConnection connection;
  open(connection, write("store.ldif", kPeople));
  DException* error = nullptr;
  // The failure is reported twice: at once in the slot and again in the result queued under the
  // id.
  const int32_t id = connection.remove_asyn("cn=nobody,o=acme", &error);
  ASSERT_NE(error, nullptr);
  Results* results = connection.getResult(id);
  ASSERT_NE(results, nullptr);
  DException* queued = nullptr;
  results->getRemoveResult(&queued);
  ASSERT_NE(queued, nullptr);
  // Two separate objects, so each is freed by itself below; sharing one would free it twice.
  EXPECT_NE(queued, error);
  EXPECT_EQ(queued->getLdapErrorCode(), LDAP_NO_SUCH_OBJECT);
  connection.deleteObject(error);
  connection.deleteObject(queued);
  connection.deleteObject(results);
  const int32_t searchId = connection.search_asyn("o=acme", 1, "(sn=*)", nullptr, false, &error);
  Results* found = connection.getResult(searchId);
  ASSERT_NE(found, nullptr);
  // The search results belong to the Results object, so only found is freed.
  EXPECT_EQ(countEntries(found->getSearchResult(&error)), 2);
  connection.deleteObject(found);
  // Any answer, as a directory server's connection is asked for it: the
  // oldest queued one, then none.
  const int32_t first = connection.search_asyn("o=acme", 1, "(sn=*)", nullptr, false, &error);
  const int32_t second = connection.remove_asyn("cn=nobody,o=acme", &error);
  connection.deleteObject(error);
  // An id of -1 takes whichever answer is queued, and the ids must come back in the order of the
  // requests.
  for (const int32_t expected : {first, second}) {
    Results* any = connection.getResult(-1, 100);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->getID(), expected);
    connection.deleteObject(any);
  }
  // Both answers were taken out by then, so the queue has none left to give.
  EXPECT_EQ(connection.getResult(-1, 100), nullptr);
}

}  // namespace
