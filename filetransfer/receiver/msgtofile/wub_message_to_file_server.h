// Writes the data of every message a message-to-file plug-in receives, one
// after the other, into numbered output files, and starts a new file when
// the end-of-file rule says so: after EndOfFileCount messages (Count),
// after EndOfFileCount minutes (Time), or at an empty message
// (NullMessage). A checkpoint after every message lets a restarted
// connector append to the same file at the right position, or begin the
// next one with the right number. One server per plug-in, used only on its
// synchronizer thread; it lives as long as the plug-in.
#pragma once

#include <cstdint>
#include <string>

#include "wub_dynamic_allocation.h"
#include "wub_ft_server.h"
#include "wub_m2f_checkpoint.h"
#include "wub_m2f_filename.h"
#include "wub_records.h"

class WUB_LDAPParameters;
class WUB_PluginBase;

enum WUB_EndOfFileMethod : int32_t {
  WUB_EOF_COUNT = 1,
  WUB_EOF_TIME = 2,
  WUB_EOF_NULL_MESSAGE = 3,
};

class WUB_MessageToFileServer : public WUB_VelaFTServer {
 public:
  // The parameters must outlive the server.
  WUB_MessageToFileServer(WUB_PluginBase* plugin, WUB_LDAPParameters* parameters);
  // Closes the current file.
  ~WUB_MessageToFileServer() override;

  // Once, from the plug-in's initPlugin: reads the configuration and the
  // checkpoint. 53 without a Filename, 91, 92, a TransferMode that does not
  // validate, 58 for a '#' run over nine, a failed checkpoint read: the
  // plug-in does not start.
  WUB_Status setupRequest();
  // A request: written like a datagram and answered with its own data.
  WUB_Status processRequest(const uint8_t* tid, uint8_t* data, uint32_t length);
  // A datagram: written, then committed and completed.
  WUB_Status processDatagram(const uint8_t* tid, uint8_t* data, uint32_t length);
  WUB_Status processCompletionResponse(const uint8_t* data);
  // Before every dispatch round: the Time rule closes a file that received
  // messages when the time-out has passed, and re-arms the timer.
  virtual WUB_Status processExpiredRequest();
  // Closes the current file, prints its count and stores the checkpoint.
  WUB_Status endFile();

  const WUB_M2FCheckpoint& checkpoint() const { return checkpoint_; }
  const char* qualifiedName() const;
  // The 24-byte TID under which the checkpoint is stored: the plug-in's own.
  const uint8_t* checkpointTID() const { return checkpointTID_; }

 private:
  // The working flags: the receiver's serverFlags word.
  uint32_t& flags();
  // Answers a request with its own data, or commits and completes a
  // datagram; once per message.
  WUB_Status finishMessage(const uint8_t* tid, uint8_t* data, uint32_t length);
  WUB_Status handleError(const uint8_t* tid, WUB_Status status);
  WUB_Status checkpointTransfer();
  WUB_Status loadLDAPParms();
  WUB_Status loadCheckpoint();
  WUB_Status validateParameters();
  WUB_Status parseFilename();
  WUB_Status constructFilename();
  void incrementFileCounter();
  WUB_Status setupFile();
  WUB_Status resolveOutputName(const char* filename);
  WUB_Status openOutput();
  // Makes the output file's name durable: an fsync of its folder.
  WUB_Status syncFolder();
  // Drops an append restart whose file is gone or shorter than its checkpoint.
  void checkRestartFile();
  // The length a message takes in the file.
  uint32_t writeDataLength(const uint8_t* data, uint32_t length) const;
  WUB_Status verifyRestartMessage(const uint8_t* tid, uint32_t dataLength);
  // After a message that failed: the counts as counted, the file cut back
  // to the bytes they count.
  void forgetMessage(const WUB_M2FCheckpoint& counted);
  bool takeOver(const WUB_M2FCheckpoint& stored);
  void makeCheckpointTID();

  WUB_LDAPParameters* parameters_;
  WUB_Status lastReportedStatus_ = WUB_Success;
  uint8_t checkpointTID_[24] = {};
  WUB_M2FCheckpoint checkpoint_;
  WUB_M2FFilename filename_;
  uint32_t endOfFileTimeout_ = 0;
  int64_t endOfFileTimer_ = 0;
  int32_t pluginKey_ = 0;
  std::string endOfFileMethodText_;
  bool haveEndOfFileMethod_ = false;
  std::string transferModeText_;
  WUB_EndOfFileMethod endOfFileMethod_ = WUB_EOF_COUNT;
  int32_t endOfFileCount_ = 0;
  WUB_Hdr writeHeader_{};
  bool fileOpen_ = false;
  // Only this receiver writes data sets; the receivers a set keeps until
  // its end do without it.
  WUB_DynamicAllocation dynamicAllocation_;
};
