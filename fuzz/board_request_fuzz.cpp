// libFuzzer entry for the board's request handler: any method, target,
// headers' values and body reach the API over a real SQLite file and a
// page folder. Every answer must be a status from 200 to 599, every error
// one line of JSON, and a request refused must store nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/board/board_api.h"

namespace {

struct Board {
  std::filesystem::path folder;
  std::unique_ptr<BoardStore> store;
  std::optional<TicketKey> key;
  RateLimiter limiter{1e12, 1e12};
  std::optional<SiteFiles> site;
  std::optional<BoardApi> api;

  Board() {
    folder = std::filesystem::temp_directory_path() /
             ("kembrik-board-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "site");
    std::ofstream(folder / "site" / "index.html") << "<p>board</p>";
    std::ofstream(folder / "secret") << "secret";
    store = openStore((folder / "board.sqlite").string());
    key = TicketKey::openOrCreate((folder / "board.key").string());
    site.emplace((folder / "site").string());
    api.emplace(*store, *key, limiter, *site, ApiSettings{4, 100, 0});
  }
  ~Board() { std::filesystem::remove_all(folder); }
};

const char* const kMethods[] = {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Board board;
  FuzzedDataProvider in(data, size);
  ApiRequest request;
  request.method = in.PickValueInArray(kMethods);
  request.target = in.ConsumeRandomLengthString(300);
  request.ifNoneMatch = in.ConsumeRandomLengthString(60);
  request.client = "127.0.0.1";
  request.body = in.ConsumeRemainingBytesAsString();
  const long long before = board.store->board(1, 0).total;

  const ApiOutcome outcome = board.api->handle(request);
  if (std::holds_alternative<PendingUpload>(outcome)) return 0;  // queued: no worker here
  const ApiReply& reply = std::get<ApiReply>(outcome);
  if (reply.status < 200 || reply.status > 599) std::abort();
  if (reply.status >= 400) {
    const auto j = nlohmann::json::parse(reply.body, nullptr, false);
    if (j.is_discarded() || !j.contains("error") || !j["error"].is_string()) std::abort();
    const std::string error = j["error"];
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    if (board.store->board(1, 0).total != before) std::abort();
  }
  if (reply.body.find("secret") != std::string::npos) std::abort();
  return 0;
}
