#include "app/board/recording_ticket.h"

// Version 2 recordings carry the ticket their session started up with;
// version 1 ones read as unticketed.
std::string recordingTicket(const Recording& recording) {
  return recording.ticket;
}
