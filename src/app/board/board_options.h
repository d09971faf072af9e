// kembrik-board's command line.
#pragma once

#include <cstdint>
#include <string>

struct BoardOptions {
  std::string db = "board.sqlite";  // a SQLite file, or postgresql://...
  std::string listen = "127.0.0.1";
  int port = 8080;
  std::string site;  // the page's files, served at /; none when empty
  std::string art;   // the pictures the game reads; found beside the binary when empty
  std::string key;   // the ticket key file; beside the database when empty
  int threads = 2;   // HTTP threads
  int workers = 2;   // verifications at once
  int queue = 64;    // uploads waiting at most, over every server of the database
  // Far more than several hours of play at 34 ms a frame (about 3.8 hours).
  std::uint32_t maxFrames = 400000;
  int workerCpuSeconds = 30;
  int workerMemoryMb = 512;
  int workerTimeMs = 0;       // on the wall clock; 0: twice the CPU time and 5 s
  double ratePerMinute = 30;  // uploads and tickets per client address
  double rateBurst = 10;
  int readTimeoutMs = 10000;  // for a whole request to arrive
  int connectionsPerAddress = 256;
  int verifyTimeoutMs = 60000;  // for an upload's verdict
  int staleMs = 20000;          // a job not heard of this long is taken again
  int cacheMs = 250;            // a board page answered from memory this long
  // A ticket vouches for a game's pace only when the game is uploaded within
  // its own length and this long after the ticket: a game played in slow
  // motion takes longer than it lasted.
  int ticketGraceSeconds = 600;
  bool help = false;
  bool worker = false;  // the verification worker's mode (started by the server)
};

extern const char* const kBoardUsage;

// False with one line in error when the command line is not one kembrik-board takes.
bool parseBoardOptions(int argc, char** argv, BoardOptions& out, std::string& error);

// The key file's path when --key is not given: beside a SQLite file, in the
// current folder for PostgreSQL.
std::string defaultKeyPath(const std::string& db);
