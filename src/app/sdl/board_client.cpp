/*
 * Talks to a high-score board in single HTTP POSTs and turns its JSON answers into a start ticket
 * or a printed verdict. Callers pass an address through boardAddress first, and askForTicket and
 * submitRecording put their paths behind the base it yields. Both send through post, which fills
 * an Answer, then through answerObject, which leaves one check for a body that is no JSON object.
 * Without a ticket the session still runs, while the outcome of a submission becomes the exit
 * status.
 */
#include "app/sdl/board_client.h"

#include <curl/curl.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/shown_text.h"
#include "platform/software/settings_file/settings_file.h"
#include "replay/recording_files.h"
#include "replay/start_ticket.h"
#include "shell/shell.h"

namespace {

// savedBoardAddress reads into 1,024 bytes, so a saved address of this length fits with its
// terminator.
constexpr std::size_t kMaxAddressLength = 1000;
// More than any answer of the board; a longer one is cut off and refused.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
// An upload waits for its verification: a long game takes a while.
constexpr long kSubmitTimeoutMs = 60000;
// Bounds the connecting alone: an unreachable board is given up after 5 seconds though a
// submission may last 60.
constexpr long kConnectTimeoutMs = 5000;

struct Answer {
  // Stays 0 until a transfer completes; a long because curl writes the code through a pointer to
  // long.
  long status = 0;
  std::string body;
};

// curl's write callback, called for each piece of a body as it arrives. With 65,000 bytes held,
// 536 more are taken (65,536 in all), but 537 fail the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* to) {
  auto* body = static_cast<std::string*>(to);
  const std::size_t n = size * count;
  if (body->size() + n > kMaxAnswerBytes) return 0;  // curl then fails the transfer
  body->append(data, n);
  return n;
}

// One POST of body to base + path. False with the reason when no answer came.
bool post(const std::string& base, const char* path, std::string_view body, const char* contentType,
          long timeoutMs, Answer& out, std::string& error) {
  // The static runs curl's process-wide set-up once, at the first request; if that fails, later
  // posts fail too.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CURL* curl = ready ? curl_easy_init() : nullptr;
  if (!curl) {
    error = "cannot start the HTTP client";
    return false;
  }
  const std::string url = base + path;
  // curl keeps only pointers to this list and to the body, so both must last until
  // curl_easy_perform returns; the URL it copies.
  curl_slist* headers =
      curl_slist_append(nullptr, (std::string("Content-Type: ") + contentType).c_str());
  headers = curl_slist_append(headers, "Accept: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // The board's own protocols only, and no redirect to anywhere else.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect therefore comes back as an answer with its 3xx status, which both callers turn
  // down.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for its timeouts, since those would act on the whole process.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  // The explicit size lets a recording hold zero bytes; a size of 0 sends the ticket request with
  // an empty body.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  // A ticket request allowed 2,000 ms has all of them to connect; a submission allowed 60,000 has
  // 5,000.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, kConnectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "kembrik");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out.body);
  const CURLcode code = curl_easy_perform(curl);
  // An HTTP error such as 404 is still CURLE_OK, so true means only that an answer came and the
  // caller must judge its status.
  if (code == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (code == CURLE_OK) return true;
  // A piece refused by collect surfaces as a write error, whose stock text would not tell the
  // player what happened.
  error = code == CURLE_WRITE_ERROR ? "its answer is larger than any board's"
                                    : std::string(curl_easy_strerror(code));
  return false;
}

// The answer's JSON object, or a discarded value when it is none.
nlohmann::json answerObject(const Answer& a) {
  // The last argument makes bad JSON a discarded value instead of an exception. Arrays and bare
  // numbers end up the same way, so callers need only is_object().
  nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
  return j.is_object() ? j : nlohmann::json(nlohmann::json::value_t::discarded);
}

// A string field as it may be shown on a terminal.
std::string shownField(const nlohmann::json& j, const char* name) {
  const auto it = j.find(name);
  return it != j.end() && it->is_string() ? shownText(it->get<std::string>()) : std::string();
}

// ok is only ever cleared, so a caller can read several fields and check once. A 3.0 or a quoted 3
// counts as missing.
long long numberField(const nlohmann::json& j, const char* name, bool& ok) {
  const auto it = j.find(name);
  if (it == j.end() || !it->is_number_integer()) {
    ok = false;
    return 0;
  }
  return it->get<long long>();
}

// Prints the result line and gives the exit status. Status 200 adds that the game was sent before.
// A score of 1234 prints as 12340, by a literal 0 after the number.
int reportAccepted(const nlohmann::json& j, long status) {
  bool ok = true;
  const long long rank = numberField(j, "rank", ok);
  const long long score = numberField(j, "score", ok);
  const long long level = numberField(j, "level", ok);
  if (!ok) {
    std::fprintf(stderr, "kembrik: the board's answer (%ld) has no rank, score and level\n",
                 status);
    return 1;
  }
  // The table shows scores in tens, as the game does.
  std::printf("rank %lld: %s, score %lld0, level %lld%s (game %s)\n", rank,
              shownField(j, "initials").c_str(), score, level, status == 200 ? ", sent before" : "",
              shownField(j, "id").c_str());
  return 0;
}

}  // namespace

bool boardAddress(const std::string& url, std::string& base, std::string& error) {
  const bool http = url.rfind("http://", 0) == 0, https = url.rfind("https://", 0) == 0;
  if (!http && !https) {
    error = "the board's address starts with http:// or https://, not '" + shownText(url) + "'";
    return false;
  }
  if (url.size() > kMaxAddressLength) {
    error =
        "the board's address is longer than " + std::to_string(kMaxAddressLength) + " characters";
    return false;
  }
  for (char c : url) {
    // Only 0x21 to 0x7E pass, so a byte of an accented UTF-8 letter, such as 0xC3, is refused too.
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
      error = "the board's address '" + shownText(url) + "' holds a space or control character";
      return false;
    }
  }
  base = url;
  while (base.size() > (http ? 7u : 8u) && base.back() == '/') base.pop_back();
  if (base.size() == (http ? 7u : 8u)) {
    error = "the board's address '" + shownText(url) + "' names no host";
    return false;
  }
  return true;
}

std::string savedBoardAddress(const std::string& settingsPath) {
  if (settingsPath.empty()) return "";
  char value[1024] = {};
  // The value is returned as stored; the caller still has to put it through boardAddress.
  if (!SettingsFile(settingsPath).read(kSettingsKey, kBoardValue, value)) return "";
  return value;
}

std::optional<BoardTicket> askForTicket(const std::string& base, long timeoutMs) {
  Answer a;
  std::string error;
  if (!post(base, "/api/tickets", "", "application/octet-stream", timeoutMs, a, error)) {
    std::fprintf(stderr,
                 "kembrik: no start ticket from the board (%s); this session is "
                 "unticketed\n",
                 error.c_str());
    return std::nullopt;
  }
  const nlohmann::json j = answerObject(a);
  const std::string ticket = j.is_object() ? j.value("ticket", std::string()) : std::string();
  const std::optional<StartTicket> read = readStartTicket(ticket);
  // Only 201 counts here, unlike a submission, where 200 is accepted as well.
  bool ok = a.status == 201 && read.has_value();
  const long long clock = ok ? numberField(j, "startClock", ok) : 0;
  // The clock beside the ticket must equal the one read out of it. The order matters: ok is false
  // when read is empty, so read is not dereferenced then.
  if (!ok || clock != read->startClock) {
    std::fprintf(stderr,
                 "kembrik: the board's answer to a ticket (%ld) holds no start ticket; "
                 "this session is unticketed\n",
                 a.status);
    return std::nullopt;
  }
  return BoardTicket{ticket, read->startClock};
}

int submitRecording(const std::string& path, const std::string& base) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!readRecordingBytes(path, bytes, error)) {
    std::fprintf(stderr, "kembrik: %s\n", shownText(error).c_str());
    return 2;
  }
  Answer a;
  // A view, not a copy: bytes must stay alive and unchanged until post returns.
  const std::string_view body(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!post(base, "/api/games", body, "application/octet-stream", kSubmitTimeoutMs, a, error)) {
    std::fprintf(stderr, "kembrik: cannot send the game to %s: %s\n", shownText(base).c_str(),
                 error.c_str());
    return 1;
  }
  const nlohmann::json j = answerObject(a);
  // A 200 or 201 without a JSON object falls through to the last message and returns 1.
  if ((a.status == 200 || a.status == 201) && j.is_object()) return reportAccepted(j, a.status);
  const std::string reason = j.is_object() ? shownField(j, "error") : std::string();
  // A refusal is the board's verdict on the game, so it goes to stdout like an accepted result;
  // other statuses go to stderr.
  if (a.status == 422) {
    std::printf("refused: %s\n", reason.c_str());
    return 1;
  }
  std::fprintf(stderr, "kembrik: the board answered %ld%s%s\n", a.status,
               reason.empty() ? "" : ": ", reason.c_str());
  return 1;
}
