// The board's HTTP API over the store, apart from the connection handling:
// a request in, a reply out, or, for an upload waiting on its verification,
// a pending upload that the connection polls until it has its reply.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "app/board/board_page_cache.h"
#include "app/board/board_store.h"
#include "app/board/rate_limiter.h"
#include "app/board/site_files.h"
#include "app/board/start_tickets.h"

struct ApiRequest {
  std::string method;
  std::string target;
  std::string body;
  std::string client;  // the peer's address
  std::string ifNoneMatch;
};

struct ApiReply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::string etag;    // quoted, or empty
  int retryAfter = 0;  // seconds, when set
  std::string cacheControl;
};

struct PendingUpload {
  std::string id;
  bool first = false;  // this request queued it (201 when it verifies)
  long long deadlineMs = 0;
};

using ApiOutcome = std::variant<ApiReply, PendingUpload>;

struct ApiSettings {
  int maxWaiting = 64;
  int verifyTimeoutMs = 60000;
  int cacheMs = 250;  // how long a board page is answered from memory
};

class BoardApi {
 public:
  BoardApi(BoardStore& store, const TicketKey& key, RateLimiter& limiter, const SiteFiles& site,
           ApiSettings settings)
      : store_(store),
        key_(key),
        limiter_(limiter),
        site_(site),
        settings_(settings),
        pages_(settings.cacheMs) {}

  ApiOutcome handle(const ApiRequest& request);
  // The reply once the upload's verification has ended (or waited too long).
  std::optional<ApiReply> poll(const PendingUpload& upload);

  // From now on uploads and tickets are answered 503; reads go on.
  void drain() { draining_ = true; }
  // Uploads still waiting for their verdicts.
  int pending() const { return pending_; }

  // Called when an upload has been queued (wakes this server's verifiers).
  std::function<void()> onQueued;

 private:
  ApiOutcome upload(const ApiRequest& request);
  ApiReply ticket(const ApiRequest& request);
  ApiReply boardPage(const std::string& target);
  ApiReply gameRequest(const std::string& id, bool recording);
  ApiReply withEtag(ApiReply reply, const ApiRequest& request) const;

  BoardStore& store_;
  const TicketKey& key_;
  RateLimiter& limiter_;
  const SiteFiles& site_;
  ApiSettings settings_;
  std::atomic<bool> draining_ = false;
  std::atomic<int> pending_ = 0;
  BoardPageCache<ApiReply> pages_;
};

// The id of a recording: the first 16 bytes of its SHA-256, in lowercase hex.
std::string recordingId(const std::string& bytes);
bool isRecordingId(const std::string& text);
// {"error": message} with the status.
ApiReply errorReply(int status, const std::string& message, int retryAfter = 0);
