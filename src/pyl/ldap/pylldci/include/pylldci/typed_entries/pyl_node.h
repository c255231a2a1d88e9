// A node: the messaging settings of one node (queue manager, cache, route
// and bridge tables, user log, failure trace, limits, TIB limits, proxy).
// Getters answer the value shown when a member is unset; they do not store
// the table's default.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

// Turns the rows of the node table into typed accessors, so callers work with texts, numbers and
// flags while the base keeps each member as text. A setter passes its row index and value to a
// base helper; the matching getter reads the same row and puts in its own fallback if nothing is
// stored. Log, failure trace condition and queue options can each be reached both as raw text and
// as a bit set over a single row, so the last write through either form decides what both read.
// Export, import, unset and validation come from the base, which addresses the members by the same
// row indexes.
class PYLLDCI_EXPORT pylNodeImpl : public pylTypedEntryImpl {
 public:
  pylNodeImpl();

  // Texts; setters refuse null with "Bad input received.".
  const char* mqQMgr() const { return text(m_sciMqqmgr); }
  bool setMqQMgr(const char* s) { return setText(m_sciMqqmgr, s, kRefusal); }
  // The fallback is the getter's alone: a caller can't tell an unset member from one that really
  // holds "PYLMODEL". After an import the member may instead hold the table's default, because the
  // base loads defaults for absent members.
  const char* mqQModel() const { return text(m_sciMqqmodel, "PYLMODEL"); }
  bool setMqQModel(const char* s) { return setText(m_sciMqqmodel, s, kRefusal); }
  const char* nodeKey() const { return text(m_sciNodekey); }
  bool setNodeKey(const char* s) { return setText(m_sciNodekey, s, kRefusal); }
  const char* log() const { return text(m_sciLog); }
  // Overloaded with the bit-set form below: a string or nullptr comes here, while an integer, a
  // literal 0 included, goes to the flag setter. Text stored here is not checked against the flag
  // words; a word outside that set simply adds no bit when logFlags() reads it.
  bool setLog(const char* s) { return setText(m_sciLog, s, kRefusal); }
  const char* mqSeriesV5() const { return text(m_sciMqseriesv5); }
  bool setMqSeriesV5(const char* s) { return setText(m_sciMqseriesv5, s, kRefusal); }
  const char* logFileName() const { return text(m_sciLogfilename, "pyluser.log"); }
  bool setLogFileName(const char* s) { return setText(m_sciLogfilename, s, kRefusal); }
  const char* ems() const { return text(m_sciEms, "PYLEMS"); }
  bool setEms(const char* s) { return setText(m_sciEms, s, kRefusal); }
  const char* deadLetter() const { return text(m_sciDeadletter, "PYLDEADLETTER"); }
  bool setDeadLetter(const char* s) { return setText(m_sciDeadletter, s, kRefusal); }
  // For an unset member this gives "nodisc", yet mqOptionsFlags() gives 0 rather than 128. Code
  // that must tell unset from "nodisc" can't rely on one getter alone.
  const char* mqOptions() const { return text(m_sciMqoptions, "nodisc"); }
  bool setMqOptions(const char* s) { return setText(m_sciMqoptions, s, kRefusal); }
  const char* nodeProfile() const { return text(m_sciNodeprofile); }
  bool setNodeProfile(const char* s) { return setText(m_sciNodeprofile, s, kRefusal); }
  const char* failureTraceDir() const { return text(m_sciFailuretracedir); }
  bool setFailureTraceDir(const char* s) { return setText(m_sciFailuretracedir, s, kRefusal); }
  const char* failureTraceCond() const { return text(m_sciFailuretracecond); }
  bool setFailureTraceCond(const char* s) { return setText(m_sciFailuretracecond, s, kRefusal); }
  const char* location() const { return text(m_sciLocation); }
  bool setLocation(const char* s) { return setText(m_sciLocation, s, kRefusal); }
  const char* httpProxy() const { return text(m_sciHttpproxy); }
  bool setHttpProxy(const char* s) { return setText(m_sciHttpproxy, s, kRefusal); }
  const char* logPrefix() const { return text(m_sciLogprefix); }
  bool setLogPrefix(const char* s) { return setText(m_sciLogprefix, s, kRefusal); }
  const char* nlsLocaleDir() const { return text(m_sciNlslocaledir); }
  bool setNlsLocaleDir(const char* s) { return setText(m_sciNlslocaledir, s, kRefusal); }

  // Numbers; every value is stored, negative ones included.
  int32_t cacheSize() const { return number(m_sciCachesize, 4); }
  // Storing -1 succeeds and does not bring back the fallback of 4, so a caller that needs a range
  // must check it before the call. To return to the fallback, remove the member with unset
  // instead.
  bool setCacheSize(int32_t v) { return setNumber(m_sciCachesize, v); }
  int32_t cacheRetain() const { return number(m_sciCacheretain, 5); }
  bool setCacheRetain(int32_t v) { return setNumber(m_sciCacheretain, v); }
  int32_t cTime() const { return number(m_sciCtime, 300); }
  bool setCTime(int32_t v) { return setNumber(m_sciCtime, v); }
  int32_t cSize() const { return number(m_sciCsize, 65535); }
  bool setCSize(int32_t v) { return setNumber(m_sciCsize, v); }
  int32_t rteTime() const { return number(m_sciRtetime, 900); }
  bool setRteTime(int32_t v) { return setNumber(m_sciRtetime, v); }
  int32_t rteSize() const { return number(m_sciRtesize, 10); }
  bool setRteSize(int32_t v) { return setNumber(m_sciRtesize, v); }
  int32_t briTime() const { return number(m_sciBritime, 900); }
  bool setBriTime(int32_t v) { return setNumber(m_sciBritime, v); }
  int32_t failureTraceSize() const { return number(m_sciFailuretracesize, 1000); }
  bool setFailureTraceSize(int32_t v) { return setNumber(m_sciFailuretracesize, v); }
  int32_t maxAppl() const { return number(m_sciMaxappl, 10); }
  bool setMaxAppl(int32_t v) { return setNumber(m_sciMaxappl, v); }
  int32_t transfersz() const { return number(m_sciTransfersz, 20); }
  bool setTransfersz(int32_t v) { return setNumber(m_sciTransfersz, v); }
  int32_t checkTime() const { return number(m_sciChecktime, 300); }
  bool setCheckTime(int32_t v) { return setNumber(m_sciChecktime, v); }
  int32_t lumtDays() const { return number(m_sciLumtdays, 7); }
  bool setLumtDays(int32_t v) { return setNumber(m_sciLumtdays, v); }
  int32_t lumtEntries() const { return number(m_sciLumtentries, 200); }
  bool setLumtEntries(int32_t v) { return setNumber(m_sciLumtentries, v); }
  int32_t lumtActive() const { return number(m_sciLumtactive, 300); }
  bool setLumtActive(int32_t v) { return setNumber(m_sciLumtactive, v); }
  int32_t lumtComplete() const { return number(m_sciLumtcomplete, 300); }
  bool setLumtComplete(int32_t v) { return setNumber(m_sciLumtcomplete, v); }
  // The helper takes the leading decimal number of the stored text, so "2048 bytes" reads as 2048;
  // text with no number in front gives the fallback, 1048576 (1024 * 1024).
  int32_t logSize() const { return number(m_sciLogsize, 1048576); }
  bool setLogSize(int32_t v) { return setNumber(m_sciLogsize, v); }
  int32_t logNum() const { return number(m_sciLognum, 4); }
  bool setLogNum(int32_t v) { return setNumber(m_sciLognum, v); }
  int32_t logging() const { return number(m_sciLogging, 0); }
  bool setLogging(int32_t v) { return setNumber(m_sciLogging, v); }
  int32_t tibMaxSize() const { return number(m_sciTibMaxSize, 0); }
  bool setTibMaxSize(int32_t v) { return setNumber(m_sciTibMaxSize, v); }
  int32_t tibMaxTime() const { return number(m_sciTibMaxTime, 60); }
  bool setTibMaxTime(int32_t v) { return setNumber(m_sciTibMaxTime, v); }
  int32_t tibMaxDepth() const { return number(m_sciTibMaxDepth, 0); }
  bool setTibMaxDepth(int32_t v) { return setNumber(m_sciTibMaxDepth, v); }
  // Unset reads as 1, so a 0 has to be stored explicitly; removing the member turns the answer
  // back to 1.
  int32_t mqPubSub() const { return number(m_sciMqPubSub, 1); }
  bool setMqPubSub(int32_t v) { return setNumber(m_sciMqPubSub, v); }
  int32_t idleTimeout() const { return number(m_sciConnIdleTimeout, 0); }
  bool setIdleTimeout(int32_t v) { return setNumber(m_sciConnIdleTimeout, v); }

  // Log flags 2 "error", 4 "trans", 8 "api" as whole words; 0 when unset.
  // The setter refuses a value below 1.
  int32_t logFlags() const;
  // Replaces the whole text, so bits set earlier are lost unless the caller merges them with
  // logFlags() first. A stored "error,api" reads back as 2 | 8 = 10, whereas "errors" adds nothing
  // because only whole words count. Since 0 is refused, the set can't be emptied through this
  // overload.
  bool setLog(int32_t flags);
  // Condition flags 4 "trans", 8 "api", as the log flags.
  int32_t failureTraceCondFlags() const;
  // Shares its row with the text overload. A stored "trans,api" reads as 4 | 8 = 12; "error" has
  // no bit here, unlike in the log flags.
  bool setFailureTraceCond(int32_t flags);
  // 0 "none", 128 "nodisc" (prefixes); 0 when unset. The setter refuses a
  // negative value and stores nothing for one without bit 128 but not 0.
  int32_t mqOptionsFlags() const;
  // Three outcomes: 128 selects "nodisc", 0 selects "none", and a value such as 1 leaves the old
  // text in place, so the getter keeps answering from that text.
  bool setMqOptions(int32_t options);
  // 1 "yes", 0 "no" (prefixes); 1 when unset or other.
  int32_t persist() const;
  // This member has no text accessor. As unset reads as 1, storing "no" is what makes persist()
  // answer 0.
  bool setPersist(int32_t on);

 private:
  // Ends with a full stop, unlike the default message of setText; dropping the argument from a
  // setter would change the text of the error note.
  static constexpr const char* kRefusal = "Bad input received.";
  // Each value is a row position in the type's table, so the order here must follow that table.
  // Inserting a row shifts every later index and m_sciNumAttrs, which stays one above the last
  // index (40, so 41).
  static constexpr uint32_t m_sciMqqmgr = 0, m_sciMqqmodel = 1, m_sciNodekey = 2,
                            m_sciCachesize = 3, m_sciCacheretain = 4, m_sciCtime = 5,
                            m_sciCsize = 6, m_sciLog = 7, m_sciMqseriesv5 = 8, m_sciRtetime = 9,
                            m_sciRtesize = 10, m_sciBritime = 11, m_sciLogfilename = 12,
                            m_sciEms = 13, m_sciDeadletter = 14, m_sciMqoptions = 15,
                            m_sciPersist = 16, m_sciNodeprofile = 17, m_sciFailuretracesize = 18,
                            m_sciFailuretracedir = 19, m_sciFailuretracecond = 20,
                            m_sciMaxappl = 21, m_sciTransfersz = 22, m_sciChecktime = 23,
                            m_sciLumtdays = 24, m_sciLumtentries = 25, m_sciLumtactive = 26,
                            m_sciLumtcomplete = 27, m_sciLocation = 28, m_sciHttpproxy = 29,
                            m_sciLogsize = 30, m_sciLognum = 31, m_sciLogging = 32,
                            m_sciLogprefix = 33, m_sciNlslocaledir = 34, m_sciProfilefields = 35,
                            m_sciTibMaxSize = 36, m_sciTibMaxTime = 37, m_sciTibMaxDepth = 38,
                            m_sciMqPubSub = 39, m_sciConnIdleTimeout = 40, m_sciNumAttrs = 41;

#if __cplusplus >= 202002L  // the helpers over std::span, which C++17 lacks
  // Being private and non-virtual, these two can be hidden from C++17 users without changing the
  // object's layout; the public flag accessors remain declared for them. Unset must come out as 0
  // in the public flag getters, while the base's optionWords answers -1, so the two are not
  // interchangeable.
  int32_t flagsOf(uint32_t index, std::span<const pylOptionWord> words) const;
  bool setFlagsOf(uint32_t index, int32_t flags, std::span<const pylOptionWord> words);
#endif
};
