/*
 * Turns one request into a finished reply or a pending upload. handle picks the route by path and
 * method; reads go to the store, the page cache or the site files and pass through withEtag, while
 * uploads and tickets first meet the drain flag and the rate limiter. An upload that enters the
 * queue is followed up by poll, which the connection repeats until it returns a reply. The count
 * of pending uploads rises in upload and falls in poll, so each pending upload has to be polled to
 * its end.
 */
#include "app/board/board_api.h"

#include <openssl/evp.h>

#include <boost/url/parse.hpp>
#include <charconv>

#include "app/board/board_rules.h"
#include "app/board/body_tag.h"
#include "app/board/game_json.h"
#include "app/board/hex_text.h"
#include "app/board/log_line.h"
#include "replay/start_ticket.h"

namespace {

constexpr int kDefaultLimit = 10;
// The error text in boardPage spells this number out, so the two change together.
constexpr int kMaxLimit = 100;
// Seconds a client is asked to wait when the server is busy or its database away.
constexpr int kBusyRetrySeconds = 5;

ApiReply jsonReply(int status, const nlohmann::json& body) {
  ApiReply r;
  r.status = status;
  r.body = jsonText(body);
  return r;
}

// A query value that is a whole decimal number in [min, max].
bool queryNumber(std::string_view text, long long min, long long max, long long& out) {
  // At most 18 characters always fit a long long. A sign does not get through: from_chars refuses
  // '+', and a negative number falls below min, which is 0 or 1 here. "5x" fails because parsing
  // stops before the end.
  if (text.empty() || text.size() > 18) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

ApiReply unavailable(const StoreUnavailable& e) {
  // The cause goes to the log only; the client gets a fixed text.
  logLine("store_unavailable", {{"error", e.what()}});
  return errorReply(503, "the board's database is unavailable; try again later", kBusyRetrySeconds);
}

}  // namespace

std::string recordingId(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return lowerHex(digest, 16);
}

bool isRecordingId(const std::string& text) {
  // Two hex digits for each of the 16 digest bytes that recordingId keeps.
  return isLowerHex(text, 32);
}

ApiReply errorReply(int status, const std::string& message, int retryAfter) {
  ApiReply r = jsonReply(status, {{"error", message}});
  r.retryAfter = retryAfter;
  return r;
}

ApiReply BoardApi::withEtag(ApiReply reply, const ApiRequest& request) const {
  // A tag set earlier is kept, which spares hashing a recording or a cached page again.
  if (reply.etag.empty()) reply.etag = bodyTag(reply.body);
  reply.cacheControl = "no-cache";
  // The header is compared as a whole, so a list of tags or a * gets the full reply.
  if (!request.ifNoneMatch.empty() && request.ifNoneMatch == reply.etag) {
    reply.status = 304;
    reply.body.clear();
  }
  return reply;
}

ApiOutcome BoardApi::handle(const ApiRequest& request) {
  auto url = boost::urls::parse_origin_form(request.target);
  if (!url) return errorReply(400, "the request target is not a path");
  // The path comes without its query and with percent escapes decoded; boardPage parses the target
  // again for the parameters.
  const std::string path = url->path();
  const bool get = request.method == "GET" || request.method == "HEAD";
  const bool post = request.method == "POST";
  try {
    // Answered without touching the store, so it says that the server runs, not that the database
    // does.
    if (path == "/healthz" && get) {
      ApiReply r;
      r.contentType = "text/plain; charset=utf-8";
      r.body = "ok";
      return r;
    }
    if (path == "/api/games" && post) return upload(request);
    if (path == "/api/tickets" && post) return ticket(request);
    if (path == "/api/board" && get) return withEtag(boardPage(request.target), request);
    const std::string games = "/api/games/";
    if (path.rfind(games, 0) == 0 && get) {
      std::string id = path.substr(games.size());
      const std::string tail = "/recording";
      // For "/api/games/ID/recording" the tail is cut off and ID remains. Any other suffix stays
      // in id and fails the check below, so the store is only asked about well-formed ids.
      const bool recording = id.size() > tail.size() && id.ends_with(tail);
      if (recording) id.resize(id.size() - tail.size());
      if (!isRecordingId(id)) return errorReply(404, "no game has that id");
      return withEtag(gameRequest(id, recording), request);
    }
    // The order matters from here on: a known call that got this far came with the wrong method
    // (405), any other /api path is unknown (404), and only then are the site's files tried.
    if (path == "/api/games" || path == "/api/tickets" || path == "/api/board" ||
        path == "/healthz" || path.rfind(games, 0) == 0)
      return errorReply(405, "method " + request.method + " is not allowed here");
    if (path.rfind("/api/", 0) == 0 || path == "/api") return errorReply(404, "no such API call");
    if (!get) return errorReply(405, "method " + request.method + " is not allowed here");
    if (auto file = site_.find(path)) {
      ApiReply r;
      r.contentType = std::move(file->contentType);
      r.body = std::move(file->body);
      r.etag = std::move(file->etag);
      return withEtag(std::move(r), request);
    }
    return errorReply(404, "no such page");
  } catch (const StoreUnavailable& e) {
    return unavailable(e);
  }
}

ApiReply BoardApi::boardPage(const std::string& target) {
  // handle has already parsed this same target, so the result is used unchecked. Unknown
  // parameters are ignored; of a repeated one the last counts, though each must be valid.
  auto url = boost::urls::parse_origin_form(target);
  long long limit = kDefaultLimit, offset = 0;
  for (const auto& param : url->params()) {
    if (param.key == "limit") {
      if (!queryNumber(param.value, 1, kMaxLimit, limit))
        return errorReply(400, "limit must be a whole number from 1 to 100");
    } else if (param.key == "offset") {
      if (!queryNumber(param.value, 0, 1000000000000LL, offset))
        return errorReply(400, "offset must be a whole number from 0");
    }
  }
  const long long now = nowMs();
  if (auto cached = pages_.find(limit, offset, now)) return *cached;
  // Taken before the query: taken after it, a page read before a change could be kept under a
  // number from after that change.
  const std::uint64_t generation = pages_.generation();
  const BoardPage page = store_.board(static_cast<int>(limit), offset);
  nlohmann::json rows = nlohmann::json::array();
  for (const GameRow& row : page.rows) rows.push_back(gameJson(row));
  ApiReply reply = jsonReply(200, {{"total", page.total}, {"rows", std::move(rows)}});
  // Tagged before it is kept, so that pages from the cache carry their tag too.
  reply.etag = bodyTag(reply.body);
  pages_.keep(limit, offset, reply, now, generation);
  return reply;
}

ApiReply BoardApi::gameRequest(const std::string& id, bool recording) {
  if (recording) {
    auto bytes = store_.recording(id);
    if (!bytes) return errorReply(404, "no game has that id");
    ApiReply r;
    r.contentType = "application/octet-stream";
    r.body.assign(bytes->begin(), bytes->end());
    // The id is the recording's digest already.
    r.etag = "\"" + id + "\"";
    return r;
  }
  auto row = store_.game(id);
  if (!row) return errorReply(404, "no game has that id");
  return jsonReply(200, gameJson(*row));
}

ApiReply BoardApi::ticket(const ApiRequest& request) {
  if (draining_) return errorReply(503, "the board is shutting down", kBusyRetrySeconds);
  // Tickets and uploads draw on the same limiter. It returns the seconds to wait, 0 meaning go
  // ahead.
  if (const int wait = limiter_.take(request.client, nowMs()))
    return errorReply(429, "too many requests from this address", wait);
  const SignedTicket t = key_.issue(nowMs());
  return jsonReply(201,
                   {{"ticket", t.text}, {"startClock", t.startClock}, {"issuedAt", t.issuedAtMs}});
}

// Runs the checks that need only the request before those that ask the store, and queues the
// recording last. A body that is no recording gets 400; one that reads well but is refused gets
// 422.
ApiOutcome BoardApi::upload(const ApiRequest& request) {
  if (draining_) return errorReply(503, "the board is shutting down", kBusyRetrySeconds);
  if (const int wait = limiter_.take(request.client, nowMs()))
    return errorReply(429, "too many requests from this address", wait);
  if (request.body.size() > kMaxUploadBytes)
    return errorReply(413, "the recording is larger than 1 MiB");
  const auto* data = reinterpret_cast<const std::uint8_t*>(request.body.data());
  UploadCheck check = checkUpload({data, request.body.size()});
  if (!check.wellFormed) return errorReply(400, check.reason);
  if (!check.ok) return errorReply(422, check.reason);
  const std::string id = recordingId(request.body);
  // The id comes from the bytes, so a game sent again is found here. This has to precede the
  // ticket check, where the game's own ticket could already count as used and turn this 200 into a
  // 422.
  if (auto existing = store_.game(id)) return jsonReply(200, gameJson(*existing));

  const long long now = nowMs();
  // Empty for a recording made without a ticket (every version 1 recording).
  const std::string& ticketText = check.recording.ticket;
  if (!ticketText.empty()) {
    std::optional<SignedTicket> t;
    const std::string fault =
        signedTicketFault(key_, ticketText, check.recording.startClock, check.durationMs, now, t);
    // No fault is taken to mean that t was filled in; the nonce lookup depends on it.
    if (!fault.empty()) return errorReply(422, fault);
    if (store_.ticketUsed(t->nonce)) return errorReply(422, kTicketUsedReason);
  }
  const Job job{id, std::vector<std::uint8_t>(data, data + request.body.size()), now};
  // Every outcome but Full goes on to wait. A client whose recording was already queued polls for
  // the same verdict, with first false.
  const Enqueued queued = store_.enqueue(job, settings_.maxWaiting);
  if (queued == Enqueued::Full)
    return errorReply(503, "too many games are waiting to be verified", kBusyRetrySeconds);
  logLine("queued",
          {{"id", id}, {"client", request.client}, {"first", queued == Enqueued::Queued}});
  if (onQueued) onQueued();
  ++pending_;
  // With now at 1000 and a timeout of 60000 the deadline is 61000, and poll gives up only once the
  // clock is past it.
  return PendingUpload{id, queued == Enqueued::Queued, now + settings_.verifyTimeoutMs};
}

// Returns nothing while the verdict is out. The deadline is looked at only in that state or when
// the store fails, so a verdict found late is still delivered.
std::optional<ApiReply> BoardApi::poll(const PendingUpload& upload) {
  std::optional<ApiReply> reply;
  try {
    const JobStatus status = store_.jobStatus(upload.id);
    if (status.state == JobState::Refused) {
      reply = errorReply(422, status.reason);
    } else if (status.state != JobState::Waiting) {
      // Dropped before the game is looked up, so the next board page comes from the store even if
      // that lookup throws.
      pages_.forget();
      // Verified, or already forgotten: the game says which.
      if (auto row = store_.game(upload.id))
        reply = jsonReply(upload.first && status.state == JobState::Verified ? 201 : 200,
                          gameJson(*row));
      else
        reply =
            errorReply(503, "the verification was lost; send the game again", kBusyRetrySeconds);
    } else if (nowMs() > upload.deadlineMs) {
      reply = errorReply(503, "the verification is taking too long; send the game again later",
                         kBusyRetrySeconds);
    }
  } catch (const StoreUnavailable& e) {
    // The database may come back before the deadline: keep waiting till then.
    if (nowMs() > upload.deadlineMs) reply = unavailable(e);
  }
  // Lowered once per upload, with its final reply; polling the same upload again after that would
  // count it twice.
  if (reply) --pending_;
  return reply;
}
