/*
 * Accepts connections and carries each through a loop of asynchronous steps: read the header, read
 * the body, ask the API, write the reply, then read again or close. The listener takes a slot for
 * the client's address and hands it with the socket to a new session. When the API answers an
 * upload with a pending one, the session polls on a timer until there is a reply. Handlers hold a
 * shared pointer to their session or listener, which keeps it alive while an operation is pending;
 * the BoardApi is held by reference and must outlive both.
 */
#include "app/board/http_server.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>

#include "app/board/address_slots.h"
#include "app/board/board_rules.h"
#include "app/board/log_line.h"

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr std::uint32_t kMaxHeaderBytes = 8 * 1024;
// How often a waiting upload looks for its verdict: soon at first (a short
// game is verified in tens of milliseconds), then less often, so that many
// uploads waiting on long games do not keep the database busy.
constexpr auto kFirstLook = std::chrono::milliseconds(10);
constexpr auto kLongestLookGap = std::chrono::milliseconds(100);
// After an error reply the connection closes; what the client still sends
// is read and dropped for this long, so that it sees the reply.
constexpr auto kLinger = std::chrono::seconds(2);
// 4 MiB, four times the largest body accepted.
constexpr std::size_t kMaxLingerBytes = 4u << 20;
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

// The status and one line for a request that could not be read.
ApiReply readFailure(const beast::error_code& ec) {
  if (ec == beast::error::timeout) return errorReply(408, "the request did not arrive in time");
  if (ec == http::error::body_limit) return errorReply(413, "the recording is larger than 1 MiB");
  if (ec == http::error::header_limit)
    return errorReply(431, "the request's headers are larger than 8 KiB");
  return errorReply(400, "the request is not well-formed HTTP/1.1: " + ec.message());
}

// One connection. It must be made by make_shared, since its handlers call shared_from_this, and it
// is destroyed once the last of them is gone. Its socket and both timers share one strand, so its
// handlers never run at the same time and the fields need no lock.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::string client, std::unique_ptr<AddressSlots::Slot> slot,
          BoardApi& api, HttpLimits limits)
      : stream_(std::move(socket)),
        timer_(stream_.get_executor()),
        deadline_(stream_.get_executor()),
        api_(api),
        limits_(limits),
        client_(std::move(client)),
        slot_(std::move(slot)) {}

  void start() {
    // The accept handler runs on the listener's strand; this moves the first read to the session's
    // own.
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
  }

 private:
  void read() {
    // A parser takes a single message, so each request on a kept connection needs a fresh one.
    // buffer_ is not cleared: it may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(kMaxUploadBytes);
    // The stream's own timeout would close the socket before a 408 could be
    // sent: a timer of ours cancels the read instead.
    stream_.expires_never();
    timedOut_ = false;
    // One deadline covers header and body together, so sending slowly does not extend it.
    deadline_.expires_after(std::chrono::milliseconds(limits_.readTimeoutMs));
    deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
      // A cancelled wait ends with an error and is no timeout.
      if (ec) return;
      self->timedOut_ = true;
      beast::error_code ignored;
      // The pending read then ends as aborted; timedOut_ lets readDone report that as a timeout.
      self->stream_.socket().cancel(ignored);
    });
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
  }

  // A client that asks first ("Expect: 100-continue") is told to go on
  // before the body is read; the rest of the request keeps the deadline.
  void onHeader(beast::error_code ec) {
    // The deadline can pass when the header is already in and no read is left to cancel. Without
    // the look at timedOut_, the body would then be read with no deadline at all.
    if (ec || timedOut_) return readDone(ec);
    if (parser_->is_done()) return readDone(ec);
    if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
      // The handler below holds this response, because async_write only refers to it.
      auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                   parser_->get().version());
      http::async_write(stream_, *go,
                        [self = shared_from_this(), go](beast::error_code ec, std::size_t) {
                          if (ec) return self->readDone(ec);
                          self->readBody();
                        });
      return;
    }
    readBody();
  }

  void readBody() {
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->readDone(ec); });
  }

  void readDone(beast::error_code ec) {
    deadline_.cancel();
    onRead(timedOut_ ? beast::error::timeout : ec);
  }

  void onRead(beast::error_code ec) {
    // No reply goes to a client that has left, nor to one that sent no byte before the deadline,
    // such as an idle kept connection.
    if (ec == http::error::end_of_stream || ec == asio::error::connection_reset ||
        ec == asio::error::eof || (ec == beast::error::timeout && !parser_->got_some())) {
      close();
      return;
    }
    if (ec) {
      const ApiReply reply = readFailure(ec);
      logLine("bad_request",
              {{"client", client_}, {"status", reply.status}, {"error", ec.message()}});
      // After a failed read it is unknown where the next request would begin, so the connection
      // cannot be kept.
      write(reply, false);
      return;
    }
    const auto& req = parser_->get();
    ApiRequest request{std::string(req.method_string()), std::string(req.target()), req.body(),
                       client_, std::string(req[http::field::if_none_match])};
    // Kept in fields because the reply may be written many polls later.
    keepAlive_ = req.keep_alive();
    head_ = req.method() == http::verb::head;
    version_ = req.version();
    method_ = request.method;
    target_ = request.target;
    started_ = std::chrono::steady_clock::now();
    ApiOutcome outcome = api_.handle(request);
    if (auto* reply = std::get_if<ApiReply>(&outcome)) {
      respond(*reply);
    } else {
      lookGap_ = kFirstLook;
      waitFor(std::get<PendingUpload>(outcome));
    }
  }

  void waitFor(PendingUpload upload) {
    timer_.expires_after(lookGap_);
    // Grows by half in whole milliseconds: 10, 15, 22, 33, 49, 73, then 100 from there on. The
    // timer above was already set with the gap before this step.
    lookGap_ = std::min<std::chrono::milliseconds>(lookGap_ * 3 / 2, kLongestLookGap);
    timer_.async_wait([self = shared_from_this(), upload](beast::error_code) {
      if (auto reply = self->api_.poll(upload))
        self->respond(*reply);
      else
        self->waitFor(upload);
    });
  }

  void respond(const ApiReply& reply) {
    // Counted in microseconds and divided by 1000.0 to keep the fraction: 1234 is logged as 1.234
    // ms.
    const auto ms = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - started_)
                        .count() /
                    1000.0;
    // Reads that went well are many and say nothing; the rest are logged.
    if ((reply.status >= 300 && reply.status != 304) || method_ != "GET")
      logLine("request", {{"client", client_},
                          {"method", method_},
                          {"target", target_},
                          {"status", reply.status},
                          {"ms", ms}});
    // A reply of 400 or above closes the connection even if the client asked to keep it.
    write(reply, keepAlive_ && reply.status < 400);
  }

  void write(const ApiReply& reply, bool keepAlive) {
    auto res = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(reply.status), version_ ? version_ : 11);
    res->set(http::field::server, "kembrik-board");
    if (reply.status != 304) res->set(http::field::content_type, reply.contentType);
    if (!reply.etag.empty()) res->set(http::field::etag, reply.etag);
    if (!reply.cacheControl.empty()) res->set(http::field::cache_control, reply.cacheControl);
    if (reply.retryAfter > 0) res->set(http::field::retry_after, std::to_string(reply.retryAfter));
    res->set("X-Content-Type-Options", "nosniff");
    res->keep_alive(keepAlive);
    res->body() = head_ ? std::string() : reply.body;
    res->prepare_payload();
    // A HEAD reply has no body but states the length a GET would have had. This must follow
    // prepare_payload, which sets the length from the empty body.
    if (head_) res->content_length(reply.body.size());
    // From here the stream's own timeout guards the write; read() switches it off again.
    stream_.expires_after(std::chrono::milliseconds(limits_.readTimeoutMs));
    http::async_write(
        stream_, *res,
        [self = shared_from_this(), res, keepAlive](beast::error_code ec, std::size_t) {
          if (ec) return self->close();
          if (keepAlive) return self->read();
          self->linger();
        });
  }

  // Ends sending, then drops what the client still sends, for a while.
  void linger() {
    beast::error_code ec;
    // Closing a socket with unread input can make TCP reset the connection, and the client may
    // then lose the reply. So only the sending side is shut first.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    // Set once for the whole drain; drain() does not renew it, so a client that keeps sending
    // cannot hold the connection longer.
    stream_.expires_after(kLinger);
    drain();
  }

  void drain() {
    stream_.async_read_some(asio::buffer(scratch_),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->lingered_ += n;
                              if (ec || self->lingered_ > kMaxLingerBytes) return self->close();
                              self->drain();
                            });
  }

  void close() {
    // The error is ignored: the peer may have closed already.
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  asio::steady_timer timer_;     // an upload's look at its verdict
  asio::steady_timer deadline_;  // for the request to arrive
  bool timedOut_ = false;
  std::chrono::milliseconds lookGap_ = kFirstLook;
  // Bounds the bytes read but not yet parsed; the body itself gathers in the parser.
  beast::flat_buffer buffer_{kMaxHeaderBytes};
  std::optional<http::request_parser<http::string_body>> parser_;
  BoardApi& api_;
  HttpLimits limits_;
  std::string client_, method_, target_;
  std::unique_ptr<AddressSlots::Slot> slot_;  // given back as the session ends
  bool keepAlive_ = false, head_ = false;
  unsigned version_ = 11;
  std::chrono::steady_clock::time_point started_;
  std::array<char, 16384> scratch_{};
  std::size_t lingered_ = 0;
};

}  // namespace

// Owns the listening socket and keeps one accept pending at a time. The constructor throws when
// the address cannot be opened or bound.
struct HttpServer::Listener : std::enable_shared_from_this<HttpServer::Listener> {
  Listener(asio::io_context& io, const tcp::endpoint& at, BoardApi& api, HttpLimits limits)
      : io(io),
        acceptor(asio::make_strand(io)),
        retry(acceptor.get_executor()),
        api(api),
        limits(limits),
        slots(std::make_shared<AddressSlots>(limits.connectionsPerAddress)) {
    acceptor.open(at.protocol());
    // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(at);
    acceptor.listen(asio::socket_base::max_listen_connections);
  }

  void accept() {
    // Each connection gets a strand of its own, so sessions run in parallel on the context's
    // threads.
    acceptor.async_accept(asio::make_strand(io),
                          [self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
                            // A closed acceptor ends the loop; on the other paths accept() is
                            // called again.
                            if (ec == asio::error::operation_aborted || !self->acceptor.is_open())
                              return;
                            if (ec) {
                              // Out of descriptors, say: try again in a moment, not in a busy loop.
                              self->retry.expires_after(kAcceptRetry);
                              self->retry.async_wait([self](beast::error_code) { self->accept(); });
                              return;
                            }
                            // This fails when the peer has already gone; such connections share
                            // the slots of one client named unknown.
                            const auto peer = socket.remote_endpoint(ec);
                            std::string client = ec ? "unknown" : peer.address().to_string();
                            if (auto slot = self->slots->take(client)) {
                              // Sends small replies at once instead of holding them back to fill a
                              // packet.
                              socket.set_option(tcp::no_delay(true), ec);
                              std::make_shared<Session>(std::move(socket), std::move(client),
                                                        std::move(slot), self->api, self->limits)
                                  ->start();
                            } else {
                              socket.close(ec);  // this address has its share open already
                            }
                            self->accept();
                          });
  }

  asio::io_context& io;
  tcp::acceptor acceptor;
  asio::steady_timer retry;
  BoardApi& api;
  HttpLimits limits;
  std::shared_ptr<AddressSlots> slots;
};

HttpServer::HttpServer(asio::io_context& io, const tcp::endpoint& at, BoardApi& api,
                       HttpLimits limits)
    : listener_(std::make_shared<Listener>(io, at, api, limits)) {
  listener_->accept();
}

// Drops only this reference; the pending accept holds its own to the listener.
HttpServer::~HttpServer() = default;

unsigned short HttpServer::port() const {
  // Asks the socket itself, since the endpoint given may have said port 0.
  return listener_->acceptor.local_endpoint().port();
}
