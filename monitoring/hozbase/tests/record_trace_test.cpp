/*
 * Fills raw byte records at fixed offsets, hands them to the trace functions and compares the
 * captured notes with the expected text. The records start as zeros, so a test sets just the
 * fields it cares about. Notes are fetched by the name of the function that wrote them, and their
 * position in that list is checked too.
 */
#include "hozbase/record_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "trace_capture.h"

namespace hoz {
namespace {

void putWord(std::vector<unsigned char>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Copies no terminating zero: the zeros already in the record end the text. Offset plus length
// must stay within the vector, which is not checked here.
void putText(std::vector<unsigned char>& bytes, size_t offset, const std::string& text) {
  std::memcpy(bytes.data() + offset, text.data(), text.size());
}

TEST(RecordTrace, InflightNotesInOrderWithAlignedLabels) {
  testing::TraceCapture trace;
  std::vector<unsigned char> record(kInflightBytes, 0);
  putWord(record, 0, 4);
  record[4] = 0xAB;
  putWord(record, 28, 23);
  putWord(record, 32, 0x1F);
  putWord(record, 36, 0);
  putWord(record, 40, 5);
  putWord(record, 44, 100);
  putText(record, 52, "SVC");
  // A text that fills its whole field is read to the field's end only.
  putText(record, 185, std::string(133, 'c'));
  // 185 + 133 = 318, so this text follows the last c with no zero between; a read past the field's
  // end would add Q1 to the component.
  putText(record, 318, "Q1");
  putText(record, 993, "MSG");
  TraceInflight(record.data());
  const std::vector<std::string> notes = trace.notes("TraceInflight");
  ASSERT_EQ(notes.size(), 13u);
  EXPECT_TRUE(trace.saw("Theme Id: AB" + std::string(46, '0')));
  EXPECT_EQ(notes[0], "Version         = 4");
  EXPECT_EQ(notes[1], "EventType       = CLOSE_THEME");
  EXPECT_EQ(notes[2], "Index           = 1F");
  EXPECT_EQ(notes[3], "MsgLen          = 64");
  EXPECT_EQ(notes[5], "Service         = SVC");
  EXPECT_EQ(notes[6], "Component       = " + std::string(133, 'c'));
  EXPECT_EQ(notes[7], "QueueName       = Q1");
  EXPECT_EQ(notes[12], "MsgName         = MSG");
  for (const std::string& note : notes) EXPECT_EQ(note.find('='), 16u) << note;
  const std::vector<std::string> stamps = trace.notes("TimePrint");
  ASSERT_GE(stamps.size(), 2u);
  EXPECT_EQ(stamps[stamps.size() - 2], "TimeStamp       = 0700101000000005");
}

TEST(RecordTrace, EventTypeNames) {
  EXPECT_STREQ(EventTypeName(0), "Bogus");
  EXPECT_STREQ(EventTypeName(8), "BRIDGE_SEND_REQUEST");
  EXPECT_STREQ(EventTypeName(17), "INTERPRET_MESSAGE");
  // The named types end at 23, CLOSE_THEME above, so 24 is the first number past them.
  EXPECT_STREQ(EventTypeName(24), "Unknown");
  EXPECT_STREQ(EventTypeName(-1), "Unknown");
}

TEST(RecordTrace, WorkflowPrintsOnlyTheRoutesItHolds) {
  testing::TraceCapture trace;
  std::vector<unsigned char> workflow(kWorkflowHeaderBytes, 0);
  putWord(workflow, 0, 5);
  TraceWorkflow(workflow.data(), workflow.size());
  EXPECT_EQ(trace.notes("TraceWorkflow").size(), 9u);

  testing::TraceCapture routes;
  workflow.resize(kWorkflowHeaderBytes + 2 * kWorkflowRouteBytes, 0);
  putWord(workflow, 4, 7);  // more routes than the record holds
  putText(workflow, kWorkflowHeaderBytes + kWorkflowRouteBytes + 4, "TARGET.Q");
  putText(workflow, kWorkflowHeaderBytes + kWorkflowRouteBytes + 811, "OP");
  TraceWorkflow(workflow.data(), workflow.size());
  const std::vector<std::string> notes = routes.notes("TraceWorkflow");
  // The count of 7 is printed as stored, but the size passed covers two routes: 9 + 2 * 10 = 29
  // notes.
  ASSERT_EQ(notes.size(), 9u + 2 * 10u);
  EXPECT_EQ(notes[1], "NumRoutes       = 7");
  // Route 1 begins at note 9 + 10 = 19, and its target queue is the second of its ten, note 20.
  EXPECT_EQ(notes[9 + 10 + 1], "TargetQueue[1]     = TARGET.Q");
  EXPECT_EQ(notes[9 + 10 + 9], "Operation[1]       = OP");
}

}  // namespace
}  // namespace hoz
