// HTTP/1.1 on Boost.Beast: keep-alive connections on a few threads, each
// request bounded in size (headers 8 KiB, body 1 MiB) and in the time it
// may take to arrive; the API answers it, and an upload's connection waits
// on a timer, not a thread, until its verdict.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>

#include "app/board/board_api.h"

struct HttpLimits {
  int readTimeoutMs = 10000;
  // Connections open at once from one client address; more are closed as
  // they come.
  int connectionsPerAddress = 256;
};

class HttpServer {
 public:
  HttpServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& at, BoardApi& api,
             HttpLimits limits);
  ~HttpServer();
  // The port listened on (the one the system chose for port 0).
  unsigned short port() const;

 private:
  struct Listener;
  std::shared_ptr<Listener> listener_;
};
