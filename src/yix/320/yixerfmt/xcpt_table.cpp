// The framework's exception descriptions, one per message of the event
// log, in the order of the message numbers. The texts are the event-log
// texts without their line end and are kept exactly as operators know them.
#include "xcpt_table.h"

namespace yixerf {
namespace {

// Action columns: put request, put response, get, get with the disallowed
// bit 8, the framework's own word.
struct Actions {
  uint32_t words[YIX_ACTION_COLUMNS];
};
constexpr Actions kDefault{{0xA85, 0xA85, 0xA85, 0xAA5, 0xA85}};
constexpr Actions kInvalidMessage{{0xA85, 0xA85, 0xA45, 0xAA5, 0xA45}};
constexpr Actions kJettisoned{{0xA45, 0xA45, 0xA45, 0xAA5, 0xA45}};
constexpr Actions kNotedOnly{{0xA89, 0xA89, 0xA89, 0xAA5, 0xA89}};

struct Row {
  uint32_t id;
  Actions actions;
  const char* text;
};

constexpr Row kRows[] = {
    {0x80000001, kDefault,
     "The Vela Connector configuration is invalid; the System Log provides additional data."},
    {0x80000002, kDefault, "The Connector cannot send a message to a specified Business Service."},
    {0x80000003, kDefault,
     "The Connector cannot send a message using the specified Message Format."},
    {0x80000004, kDefault,
     "The Connector Framework can not process a message as the required action does not match the "
     "Vela configuration; the System Log provides additional data."},
    {0x80000005, kDefault, "An internal Vela error occurred."},
    {0x80000006, kInvalidMessage,
     "The Connector received an invalid Vela message; the System Log provides additional data."},
    {0x80000007, kDefault, "A transient Vela error occurred."},
    {0x80000008, kDefault,
     "The Connector could not access one of its transports; the System Log provides additional "
     "data."},
    {0x80000009, kDefault,
     "A Connector transport is not configured correctly; the System Log provides additional data."},
    {0x8000000A, kDefault,
     "The Connector tried to write to a message queue which was unavailable; the System Log "
     "provides additional data."},
    {0x8000000B, kDefault, "An unrecognized Vela error occurred."},
    {0x8000000C, kDefault, "Vela suppressed an invalid message the Connector received."},
    {0x8000000D, kDefault, "The Connector Framework detected an internal error : %1."},
    {0x0000000E, kDefault, "The Connector Framework reports the informational exception : %1."},
    {0x4000000F, kDefault, "The Connector Framework reports the warning message : %1."},
    {0x80000010, kDefault, "The Connector Framework reports error exception : %1."},
    {0x80000011, kDefault, "The Connector Framework encountered a message code translation error."},
    {0x00000012, kDefault,
     "The Connector Framework %1 %2 is encountering an error in attempting to initialize a Vela "
     "connection."},
    {0x80000013, kDefault, "The Connector Framework %1 %2 cannot initialize a Vela connection."},
    {0x80000014, kDefault,
     "The Vela object %1 does not have an appropriate InLineService (ILS) configuration."},
    {0x00000015, kDefault,
     "The Connector Framework %1 %2 is encountering an error in attempting to open a Work Queue."},
    {0x00000016, kDefault, "The Connector Framework %1 %2 cannot open a Work Queue."},
    {0x80000017, kDefault, "The Connector Framework %1 cannot send an event to the framework %2."},
    {0x80000018, kDefault, "The Connector Framework %1 cannot read a message from a Work Queue."},
    {0x80000019, kDefault, "The Connector Framework cannot allocate memory for an operation."},
    {0x4000001A, kJettisoned,
     "The Connector Framework jettisoned message <%1> because the TID or the transaction was "
     "invalid."},
    {0x0000001B, kDefault, "The Connector Framework %1 %2 has [re]started."},
    {0x0000001C, kDefault, "The Connector Framework %1 %2 has suspended operations."},
    {0x0000001D, kDefault, "The Connector Framework %1 %2 has resumed operations."},
    {0x0000001E, kDefault, "The Connector Framework %1 %2 has exited."},
    {0x8000001F, kDefault, "A null name was passed to the storage queue open function."},
    {0x80000020, kDefault, "A null pipe handle was passed to a storage queue function."},
    {0x80000021, kDefault, "An attempt was made to re-open a storage queue."},
    {0x80000022, kDefault,
     "An attempt was made to perform an operation on an uninitialized storage queue."},
    {0x80000023, kDefault, "The Framework %1 cannot access the %2 Configuration object."},
    {0x00000024, kDefault, "The Connector has started."},
    {0x80000025, kDefault, "The Connector Framework cannot access Configuration ID %1."},
    {0x80000026, kDefault, "The Connector Framework could not parse the Configuration %1: %2."},
    {0x80000027, kDefault, "The Connector Framework cannot find user interface communication ID."},
    {0x80000028, kDefault, "The Connector Configuration is invalid : %1."},
    {0x80000029, kDefault,
     "No user interface programs would be able to communicate with Connector Framework."},
    {0x8000002A, kDefault,
     "The Connector Framework Manager communication Business Element is not configured "
     "appropriately."},
    {0x8000002B, kDefault,
     "The Connector Framework Manager cannot initialize a Vela connection. %1"},
    {0x4000002C, kDefault,
     "The Connector Framework cannot find a 'SysType' configuration entry and will use a generic "
     "identifier."},
    {0x8000002D, kDefault,
     "The Connector Framework Manager cannot find the external system module %1; an attempt to "
     "load the library produced error %2."},
    {0x8000002E, kDefault,
     "The Connector Framework Manager cannot access the External System Configuration object."},
    {0x8000002F, kDefault,
     "The External System configuration %1 does not indicate the module name in the "
     "'CodeLibraryPath' attribute."},
    {0x40000030, kDefault,
     "The External System configuration %1 does not indicate the message module name; external "
     "system exception processing is impossible."},
    {0x80000031, kDefault,
     "The External System code library version is unacceptable to this Connector Framework."},
    {0x80000032, kDefault,
     "The External System message library version is unacceptable to this Connector Framework."},
    {0x40000033, kDefault,
     "The Connector Framework Manager is using the default Stop configuration specification."},
    {0x00000034, kDefault,
     "The Connector Manager tried but failed to jettison a misdirected or invalid message."},
    {0x00000035, kDefault, "The Connector has exited."},
    {0x80000036, kDefault, "The OS/390 Console did not initialize correctly."},
    {0x00000037, kNotedOnly,
     "The Framework Dispatcher %1 is using the default Operating Status [OpStat] configuration "
     "specification."},
    {0x00000038, kNotedOnly,
     "The Framework Dispatcher %1 is using the default Operating Mode [OpMode] configuration "
     "specification."},
    {0x80000039, kDefault,
     "The Framework Dispatcher %1 is missing the Intermediate storage [WorkQueueName] "
     "configuration specification."},
    {0x0000003A, kNotedOnly,
     "The Framework Dispatcher %1 is using the previous Intermediate storage configuration "
     "specification [StorageQ]."},
    {0x0000003B, kNotedOnly,
     "The Framework Dispatcher %1 is using the default Work Queue Persistence [WorkQueuePersist] "
     "configuration specification."},
    {0x0000003C, kNotedOnly,
     "The Framework Dispatcher %1 is using the previous persistence specification [Persist]."},
    {0x0000003D, kNotedOnly,
     "The Framework Dispatcher %1 is using the default Work Queue Count [WorkQueueCount] "
     "configuration specification."},
    {0x4000003E, kNotedOnly,
     "The Framework Dispatcher %1 is using the maximum permissible Work Queue Count "
     "[WorkQueueCount] configuration specification."},
    {0x0000003F, kNotedOnly,
     "The Framework Dispatcher %1 is using the default Work Queue Cache Size [WorkQueueCacheSize] "
     "configuration specification."},
    {0x80000040, kDefault,
     "The Framework Dispatcher %1 cannot allocate an object to manage intermediate storage."},
    {0x80000041, kDefault,
     "The Framework Dispatcher %1 is not configured for any external systems."},
    {0x80000042, kDefault,
     "The Framework Dispatcher %1 encountered bad data during the initial storage queue scan."},
    {0x80000043, kDefault, "The Framework Dispatcher %1 was asked to start invalid %2 %3."},
    {0x80000044, kDefault, "The Framework Dispatcher %1 was asked to stop invalid %2 %3."},
    {0x80000045, kDefault,
     "The Framework Dispatcher %1 could not find a client for an update response event."},
    {0x80000046, kDefault,
     "The Framework Dispatcher %1 could not find a %2 for a reply, rollback, jettison, or commit "
     "event."},
    {0x40000047, kNotedOnly,
     "The Framework Dispatcher %1 could not find a Shell to record a framework jettison."},
    {0x80000048, kDefault,
     "The Framework Dispatcher %1 could not find %2 %3 for a complete event."},
    {0x80000049, kDefault,
     "The Framework Dispatcher %1 could not select a %2 for a synchronizer event."},
    {0x8000004A, kDefault, "The Framework Dispatcher expected a %1 but received no object."},
    {0x8000004B, kDefault,
     "The Framework Dispatcher %1 could not stop one or more Framework Synchronizers."},
    {0x8000004C, kDefault, "The Framework %1 %2 has no Vela Configuration specification."},
    {0x8000004D, kDefault, "The Vela access data for %1 is not configured appropriately."},
    {0x8000004E, kDefault,
     "The Framework Client %1 tried to jettison a misdirected or invalid message but could not do "
     "so."},
    {0x0000004F, kDefault, "%1 inserted %2 messages and diverted %3 messages."},
    {0x80000050, kDefault,
     "The Framework Shell encountered an unexpected combination of events and actions in the WIP "
     "list."},
    {0x80000051, kDefault, "The Framework Shell found an unexpected event in the WIP list."},
    {0x80000052, kDefault, "The Framework Shell could not attach to the WIP list."},
    {0x80000053, kDefault, "The Framework Shell cannot update status for TID"},
    {0x80000054, kDefault, "The Framework Shell has detected invalid event type"},
    {0x80000055, kDefault, "The Framework Shell cannot kill all records for TID"},
    {0x80000056, kDefault, "The Framework Shell could not remove WIP event"},
    {0x00000057, kDefault, "%1 accepted %2 messages and rejected %3 messages."},
    {0x80000058, kDefault, "The PlugIn for the Connector Framework %1 %2 cannot be created."},
};

constexpr yixXcptDesc describe(const Row& row) {
  const uint32_t* w = row.actions.words;
  return {row.id, {w[0], w[1], w[2], w[3], w[4]}, row.text};
}

template <std::size_t... I>
constexpr auto describeAll(std::index_sequence<I...>) {
  return std::array<yixXcptDesc, sizeof...(I) + 1>{
      describe(kRows[I])..., yixXcptDesc{YIX_END_OF_TABLE,
                                         {YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE,
                                          YIX_END_OF_TABLE, YIX_END_OF_TABLE},
                                         "Unknown Error Reported"}};
}

constexpr auto kRecords = describeAll(std::make_index_sequence<std::size(kRows)>{});

}  // namespace

const yixXcptTable kFrameworkTable{"0320", kRecords.data()};

}  // namespace yixerf
