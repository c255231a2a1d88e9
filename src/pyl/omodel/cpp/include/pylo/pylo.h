// The messaging object API: everything an application includes.
#pragma once

#include "pylo/vela_directory.h"
#include "pylo/vela_error.h"
#include "pylo/vela_frame.h"
#include "pylo/vela_message_info.h"
#include "pylo/vela_messages.h"
#include "pylo/vela_options.h"
#include "pylo/vela_pubsub.h"
#include "pylo/vela_sessions.h"
#include "pylo/vela_storable.h"
#include "pylo/vela_storage.h"
#include "pylo/vela_theme.h"
#include "pylo/vela_themes.h"
#include "pylo/vela_values.h"
