#include "app/board/verify_worker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/board/board_rules.h"
#include "app/board/verdict_json.h"

namespace {

constexpr const char* kWorkerFlag = "--verify-worker";
// AddressSanitizer reserves terabytes of address space for its shadow: a
// sanitizer build's workers run without the address-space limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif
#else
constexpr bool kLimitAddressSpace = true;
#endif

// A verdict line is a few hundred bytes; more is a worker gone wrong.
constexpr std::size_t kMaxVerdictBytes = 64 * 1024;

RecordingVerdict refused(std::string reason) {
  RecordingVerdict v;
  v.kind = VerdictKind::refused;
  v.reason = std::move(reason);
  return v;
}

// Writes to a non-blocking fd until all is written, it fails or the
// deadline passes: a worker that stops reading cannot hold its verifier.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size,
              std::chrono::steady_clock::time_point deadline) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, static_cast<int>(left.count()));
      continue;
    }
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads what the worker writes until it closes its end or the deadline.
// False when the deadline came first.
bool readUntilClosed(int fd, std::chrono::steady_clock::time_point deadline, std::string& out,
                     const std::function<void()>& alive, int aliveEveryMs) {
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const int wait = alive ? std::min<int>(aliveEveryMs, static_cast<int>(left.count()))
                           : static_cast<int>(left.count());
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (alive) alive();
      continue;
    }
    if (ready < 0) return true;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    if (out.size() < kMaxVerdictBytes) out.append(buffer, static_cast<std::size_t>(n));
  }
}

void setLimit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  ::setrlimit(resource, &limit);
}

RecordingVerdict verdictFromExit(int status, const std::string& output, bool timedOut) {
  if (timedOut) return refused("the verification took too long and was stopped");
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGXCPU || sig == SIGKILL)
      return refused("the verification ran out of time and was stopped");
    return refused("the verification failed (signal " + std::to_string(sig) + ")");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return refused("the verification failed (it ran out of memory or broke down)");
  try {
    return verdictFromJson(nlohmann::json::parse(output));
  } catch (const nlohmann::json::exception&) {
    return refused("the verification gave no verdict");
  }
}

}  // namespace

bool workerMemoryLimited() {
  return kLimitAddressSpace;
}

std::string workerModeFlag() {
  return kWorkerFlag;
}

int runVerifyWorker(const VerifyLimits& limits) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > kMaxUploadBytes) return 2;
  }
  const RecordingVerdict verdict = verifyUpload(bytes, limits);
  std::printf("%s\n", verdictToJson(verdict).dump().c_str());
  return std::fflush(stdout) == 0 ? 0 : 2;
}

RecordingVerdict verifyInWorker(std::span<const std::uint8_t> bytes, const WorkerLimits& limits,
                                const std::function<void()>& alive, int aliveEveryMs) {
  // Everything the child needs is made before fork: between fork and exec a
  // threaded process may only make system calls.
  const std::string frames = std::to_string(limits.verify.maxFrames);
  std::vector<std::string> args = {
      limits.executable, kWorkerFlag, "--max-frames", frames, "--art", limits.verify.artFolder};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int toChild[2], fromChild[2];
  if (::pipe2(toChild, O_CLOEXEC) != 0) return refused("the verification could not start");
  if (::pipe2(fromChild, O_CLOEXEC) != 0) {
    ::close(toChild[0]);
    ::close(toChild[1]);
    return refused("the verification could not start");
  }
  // What a worker says on stderr is no line of the server's log: its
  // verdict says all.
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(toChild[0], STDIN_FILENO);
    ::dup2(fromChild[1], STDOUT_FILENO);
    if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    // Nothing of the server's (its clients' sockets, the database) reaches
    // the worker: stdin, stdout and stderr only.
    ::close_range(3, ~0u, 0);
    setLimit(RLIMIT_CPU, limits.cpuSeconds);
    if (kLimitAddressSpace) setLimit(RLIMIT_AS, limits.memoryBytes);
    setLimit(RLIMIT_CORE, 0);
    setLimit(RLIMIT_NPROC, 0);  // nothing to start
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  if (quiet >= 0) ::close(quiet);
  if (pid < 0) {
    ::close(toChild[1]);
    ::close(fromChild[0]);
    return refused("the verification could not start");
  }
  // The worker reads everything before it writes, so this cannot block on
  // a full pipe the other way; a worker that died early makes it fail
  // (SIGPIPE is ignored by the server).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.wallMs);
  ::fcntl(toChild[1], F_SETFL, ::fcntl(toChild[1], F_GETFL) | O_NONBLOCK);
  const bool sent = writeAll(toChild[1], bytes.data(), bytes.size(), deadline);
  ::close(toChild[1]);
  std::string output;
  const bool inTime = (sent || std::chrono::steady_clock::now() < deadline) &&
                      readUntilClosed(fromChild[0], deadline, output, alive, aliveEveryMs);
  ::close(fromChild[0]);
  if (!inTime) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return verdictFromExit(status, output, !inTime);
}
