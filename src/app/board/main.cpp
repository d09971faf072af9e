// kembrik-board: the high-score board server, and (with --verify-worker)
// the worker process it starts to play one recording again.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/board/board_api.h"
#include "app/board/board_options.h"
#include "app/board/board_store.h"
#include "app/board/http_server.h"
#include "app/board/log_line.h"
#include "app/board/verifier_pool.h"

namespace {

namespace asio = boost::asio;

std::string ownExecutable() {
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

// The game's pictures: given, or beside the binary as the build and an
// installation lay them out.
std::string artFolder(const BoardOptions& opt, const std::string& exe) {
  if (!opt.art.empty()) return opt.art;
  const auto dir = std::filesystem::path(exe).parent_path();
  for (const auto& candidate : {dir / "run", dir / ".." / "share" / "kembrik"}) {
    std::error_code ec;
    if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
  }
  return ".";
}

// SIGTERM or SIGINT: uploads are answered 503 from now on (the server
// still listens, so that they hear it), those waiting get their verdicts,
// then the server stops.
class GracefulStop {
 public:
  GracefulStop(asio::io_context& io, BoardApi& api, int waitMs)
      : io_(io), api_(api), timer_(io), waitMs_(waitMs) {}

  void begin() {
    logLine("stopping", {{"pending", api_.pending()}});
    api_.drain();
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
    look();
  }

 private:
  void look() {
    // A little longer once the last verdict is out, for its reply's bytes.
    const bool done = api_.pending() == 0 || std::chrono::steady_clock::now() > deadline_;
    timer_.expires_after(std::chrono::milliseconds(done ? 200 : 20));
    timer_.async_wait([this, done](boost::system::error_code) {
      if (done)
        io_.stop();
      else
        look();
    });
  }

  asio::io_context& io_;
  BoardApi& api_;
  asio::steady_timer timer_;
  int waitMs_;
  std::chrono::steady_clock::time_point deadline_;
};

// Each connection is a descriptor: the soft limit (often 1024) is raised to
// the hard one, which the system or the service's unit sets.
void raiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

WorkerLimits workerLimits(const BoardOptions& opt, const std::string& exe) {
  WorkerLimits limits;
  limits.executable = exe;
  limits.verify = {opt.maxFrames, artFolder(opt, exe)};
  limits.cpuSeconds = static_cast<unsigned>(opt.workerCpuSeconds);
  limits.memoryBytes = static_cast<std::uint64_t>(opt.workerMemoryMb) << 20;
  limits.wallMs = opt.workerTimeMs > 0 ? static_cast<unsigned>(opt.workerTimeMs)
                                       : static_cast<unsigned>(opt.workerCpuSeconds) * 2000 + 5000;
  return limits;
}

// Runs the server's handlers on this thread and threads - 1 more until it stops.
void runOnThreads(asio::io_context& io, int threads) {
  std::vector<std::thread> more;
  for (int i = 1; i < threads; ++i) more.emplace_back([&io] { io.run(); });
  io.run();
  for (auto& t : more) t.join();
}

int serve(const BoardOptions& opt) {
  signal(SIGPIPE, SIG_IGN);
  raiseDescriptorLimit();
  const std::string exe = ownExecutable();
  if (exe.empty()) {
    // The workers are this binary in its worker mode: without it every
    // verification would fail, and every game be refused for it.
    logLine("cannot_start", {{"error", "cannot find this program's own file to start workers"}});
    return 1;
  }
  std::unique_ptr<BoardStore> store;
  try {
    store = openStore(opt.db);
  } catch (const StoreUnavailable& e) {
    logLine("cannot_open_database", {{"error", e.what()}});
    return 1;
  }
  std::optional<TicketKey> key;
  std::optional<SiteFiles> site;
  try {
    key = TicketKey::openOrCreate(opt.key.empty() ? defaultKeyPath(opt.db) : opt.key);
    site.emplace(opt.site);
  } catch (const std::exception& e) {
    logLine("cannot_start", {{"error", e.what()}});
    return 1;
  }
  RateLimiter limiter(opt.ratePerMinute, opt.rateBurst);
  BoardApi api(*store, *key, limiter, *site,
               ApiSettings{opt.queue, opt.verifyTimeoutMs, opt.cacheMs});
  const WorkerLimits limits = workerLimits(opt, exe);
  VerifierPool verifiers(*store, *key, limits, opt.staleMs, 1000LL * opt.ticketGraceSeconds);
  api.onQueued = [&verifiers] { verifiers.wake(); };

  asio::io_context io(opt.threads);
  std::optional<HttpServer> server;
  try {
    const asio::ip::tcp::endpoint at(asio::ip::make_address(opt.listen),
                                     static_cast<unsigned short>(opt.port));
    server.emplace(io, at, api, HttpLimits{opt.readTimeoutMs, opt.connectionsPerAddress});
  } catch (const std::exception& e) {
    logLine("cannot_listen", {{"address", opt.listen}, {"port", opt.port}, {"error", e.what()}});
    return 1;
  }
  verifiers.start(opt.workers);
  GracefulStop stop(io, api, opt.verifyTimeoutMs);
  asio::signal_set signals(io, SIGTERM, SIGINT);
  signals.async_wait([&stop](boost::system::error_code ec, int) {
    if (!ec) stop.begin();
  });
  logLine("listening", {{"address", opt.listen},
                        {"port", server->port()},
                        {"db", isPostgresUrl(opt.db) ? "postgresql" : opt.db},
                        {"workers", opt.workers},
                        {"workerMemoryLimit", workerMemoryLimited()},
                        {"art", limits.verify.artFolder}});
  runOnThreads(io, opt.threads);
  verifiers.stop();
  logLine("stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  BoardOptions opt;
  std::string error;
  if (!parseBoardOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "kembrik-board: %s\n%s", error.c_str(), kBoardUsage);
    return 2;
  }
  if (opt.help) {
    std::fputs(kBoardUsage, stdout);
    return 0;
  }
  if (opt.worker) return runVerifyWorker({opt.maxFrames, opt.art.empty() ? "." : opt.art});
  return serve(opt);
}
