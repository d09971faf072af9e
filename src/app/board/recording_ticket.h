// The start ticket a recording carries, where its format has room for one.
#pragma once

#include <string>

#include "replay/replay_file.h"

// Empty for a recording made without a ticket.
std::string recordingTicket(const Recording& recording);
