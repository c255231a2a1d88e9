// Return codes of the monitoring programs' error records: 10000 plus the
// status the failing operation returns. 10010 and 10020 have two names
// each; the detail text tells them apart.
#pragma once

namespace hoz {

inline constexpr int HOZRC_FAILED_NOROOM = 10001;
inline constexpr int HOZRC_FAILED_TERMINATED = 10003;
inline constexpr int HOZRC_FAILED_ANCHOR_CREATE = 10004;
inline constexpr int HOZRC_FAILED_NEW = 10006;
inline constexpr int HOZRC_FAILED_SHM_CREATE = 10007;
inline constexpr int HOZRC_FAILED_SHM_READ = 10009;
inline constexpr int HOZRC_FAILED_SHM_WRITE = 10010;
inline constexpr int HOZRC_CMD_INSUFFICIENT_RESOURCES = 10010;
inline constexpr int HOZRC_FAILED_DQ_CREATE = 10011;
inline constexpr int HOZRC_FAILED_DQ_READ = 10012;
inline constexpr int HOZRC_FAILED_DQ_WRITE = 10013;
inline constexpr int HOZRC_FAILED_DQ_LOCK = 10014;
inline constexpr int HOZRC_FAILED_DQ_UNLOCK = 10015;
inline constexpr int HOZRC_FAILED_DQ_WAIT = 10016;
inline constexpr int HOZRC_FAILED_DQ_RAISE = 10017;
inline constexpr int HOZRC_FAILED_DQ_NOROOM = 10018;
inline constexpr int HOZRC_FAILED_DQ_TOOSMALL = 10019;
inline constexpr int HOZRC_FAILED_DQ_EXISTS = 10020;
inline constexpr int HOZRC_CMD_INVALID_COMMAND = 10020;
inline constexpr int HOZRC_CMD_NAME_MISSING = 10021;
inline constexpr int HOZRC_FAILED_LOCK_CREATE = 10022;
inline constexpr int HOZRC_FAILED_UNLOCK = 10023;
inline constexpr int HOZRC_FAILED_LOCK = 10024;
inline constexpr int HOZRC_FAILED_EVENT_CREATE = 10025;
inline constexpr int HOZRC_FAILED_WAIT = 10026;
inline constexpr int HOZRC_FAILED_RAISE = 10027;
inline constexpr int HOZRC_FAILED_THREAD = 10029;
inline constexpr int HOZRC_THREAD_CREATE = 10038;
inline constexpr int HOZRC_THREAD_NEW = 10040;
inline constexpr int HOZRC_THREAD_NO_ROOM = 10042;
inline constexpr int HOZRC_FAILED_FILE_OPEN = 10043;
inline constexpr int HOZRC_FAILED_FILE_WRITE = 10045;
inline constexpr int HOZRC_CMD_INVALID_TRACE = 10050;
inline constexpr int HOZRC_CMD_INVALID_TRACE_OPTION = 10051;
inline constexpr int HOZRC_CMD_NOT_CLIENT = 10053;
inline constexpr int HOZRC_CMD_INVALID_COST_OPTION = 10062;
inline constexpr int HOZRC_FAILED_NOTONLIST = 10071;
inline constexpr int HOZRC_FAILED_LUMETRA_VERSION = 10072;
inline constexpr int HOZRC_FAILED_LUMETRA_BADLIB = 10073;
inline constexpr int HOZRC_FAILED_LUMETRA_OPEN = 10074;
inline constexpr int HOZRC_FAILED_LUMETRA_GETACTIVE = 10075;
inline constexpr int HOZRC_FAILED_LDAPCONNECT = 10076;
inline constexpr int HOZRC_FAILED_LDAPGET = 10077;
inline constexpr int HOZRC_FAILED_CONFIG = 10079;
inline constexpr int HOZRC_FAILED_ALLOCATION = 10080;
inline constexpr int HOZRC_FAILED_LOGIC = 10081;
inline constexpr int HOZRC_FAILED_NOROOMSUBSYSTEM = 10086;
inline constexpr int HOZRC_FAILED_DQ_QUEUE_ALLOC = 10091;
inline constexpr int HOZRC_FAILED_DQ_QUEUE_TOO_BIG = 10092;
inline constexpr int HOZRC_FAILED_SHM_EXPAND = 10093;
inline constexpr int HOZRC_CMD_NOT_SERVER = 10100;
inline constexpr int HOZRC_CMD_LDAP_NOTAVAIL = 10101;
inline constexpr int HOZRC_CMD_READ_FAILURE = 10104;
inline constexpr int HOZRC_CMD_MODIFY_FAILURE = 10105;

}  // namespace hoz
