#include "app/board/recording_ticket.h"

// Recordings of this format version hold no ticket yet: every game is
// unticketed until the recorder writes one.
std::string recordingTicket(const Recording&) {
  return "";
}
