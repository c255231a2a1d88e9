/* Activity profiler: named activities measured per thread (count, processor
 * and elapsed time), declared once as a tree of composite and atomic
 * activities. Switched on by TEV_PROFILE=on; texts returned are freed with
 * tev_profile_memfree. */
#pragma once

#include <stdint.h>

#include "tevcpp_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tev_activity tev_activity;

/* Items of tev_profile_report. */
#define TEV_ITEM_CPU_TOTAL 1
#define TEV_ITEM_CPU_RELATIVE 2
#define TEV_ITEM_CPU_UNIT 4
#define TEV_ITEM_ELAPSED_TOTAL 8
#define TEV_ITEM_ELAPSED_RELATIVE 16
#define TEV_ITEM_ELAPSED_UNIT 32
#define TEV_ITEM_COUNT 64
#define TEV_ITEM_DESCRIPTION 128

TEVCPP_EXPORT void tev_create_composite_activity(const char* name, const char* description);
TEVCPP_EXPORT void tev_create_atomic_activity(const char* name, const char* description);
TEVCPP_EXPORT void tev_end_composite_activity(void);
/* Start also stops the siblings; begin does not. */
TEVCPP_EXPORT void tev_start_activity(const char* name);
TEVCPP_EXPORT void tev_begin_activity(const char* name);
TEVCPP_EXPORT void tev_stop_activity(const char* name);
TEVCPP_EXPORT void tev_display_activity_statistics(const char* name);
TEVCPP_EXPORT char* tev_get_statistics_report_for(const char* name);
TEVCPP_EXPORT char* tev_profile_report(const char* name, uint32_t items, uint32_t subItems,
                                       char labels);
TEVCPP_EXPORT int32_t tev_profile_initial_activities(void);
TEVCPP_EXPORT int32_t tev_profile_initial_sub_activities(tev_activity* activity);
TEVCPP_EXPORT void tev_profile_memfree(char* text);
TEVCPP_EXPORT void tev_set_profile_file(const char* fileName);
TEVCPP_EXPORT void tev_set_profile_flag(int32_t on);
TEVCPP_EXPORT void tev_start_process_clock(void);
TEVCPP_EXPORT void tev_stop_process_clock(void);
TEVCPP_EXPORT int32_t tev_lookup_activity_name(const char* name);
TEVCPP_EXPORT void tev_flush_statistics(void);

#ifdef __cplusplus
}
#endif
