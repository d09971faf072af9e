// PostgreSQL through libpq: statements prepared on the server once per
// connection, values sent apart from the text (bytes in binary form).
#include <libpq-fe.h>

#include <map>
#include <memory>

#include "app/board/sql_connection.h"
#include "app/board/sql_statements.h"

namespace {

// Seconds a connection attempt may take before the store says it is unavailable.
constexpr const char* kConnectTimeoutS = "3";

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// bytea in text form: "\x" then two hex digits a byte.
std::string fromHexBytea(const char* text, int length) {
  std::string out;
  // Text without the \x mark is returned as it stands. Otherwise each pair of digits makes one
  // byte: for \x4a the digits are 4 and 10, and 4 * 16 + 10 gives 74, the letter J.
  if (length < 2 || text[0] != '\\' || text[1] != 'x') return std::string(text, length);
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  out.reserve(static_cast<std::size_t>(length / 2));
  for (int i = 2; i + 1 < length; i += 2)
    out.push_back(static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1])));
  return out;
}

// Owns one libpq connection for its whole life. prepared_ records the names this session already
// knows; prepared statements belong to a session, so a new connection starts with none.
class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url) {
    // The 1 passed below lets libpq read the whole URL out of dbname. Later keywords win over
    // earlier ones, so this timeout and application name override any in the URL.
    const char* keys[] = {"dbname", "connect_timeout", "application_name", nullptr};
    const char* values[] = {url.c_str(), kConnectTimeoutS, "kembrik-board", nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // The message belongs to the connection, so it is copied before PQfinish. A constructor that
      // throws gets no destructor call, so the failed connection has to be released here.
      const std::string why = conn_ ? PQerrorMessage(conn_) : "no memory";
      if (conn_) PQfinish(conn_);
      conn_ = nullptr;
      throw StoreUnavailable("postgresql connect: " + firstLine(why));
    }
    for (const SqlStatement& s : sqlStatements())
      texts_[s.name] = statementText(s, SqlEngine::Postgres);
  }
  ~PostgresConnection() override {
    if (conn_) PQfinish(conn_);
  }

  Result run(const char* name, const std::vector<SqlValue>& values) override {
    prepare(name);
    // Sized once and never grown: data keeps pointers into these strings, and a reallocation could
    // leave them dangling. Formats start at 0, which is text, and libpq ignores the lengths of
    // text values.
    std::vector<std::string> text(values.size());
    std::vector<const char*> data(values.size());
    std::vector<int> lengths(values.size()), formats(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (const auto* n = std::get_if<long long>(&values[i])) {
        text[i] = std::to_string(*n);
        data[i] = text[i].c_str();
      } else if (const auto* s = std::get_if<std::string>(&values[i])) {
        data[i] = s->c_str();
      } else if (const auto* b = std::get_if<SqlBytes>(&values[i])) {
        data[i] = reinterpret_cast<const char*>(b->data());
        lengths[i] = static_cast<int>(b->size());
        formats[i] = 1;
      }  // null: data stays null
    }
    ResultPtr res(PQexecPrepared(conn_, name, static_cast<int>(values.size()), data.data(),
                                 lengths.data(), formats.data(), 0),
                  PQclear);
    check(res.get(), name);
    Result out;
    const int rows = PQntuples(res.get()), cols = PQnfields(res.get());
    for (int r = 0; r < rows; ++r) {
      SqlRow row;
      for (int c = 0; c < cols; ++c) {
        // The results were asked for in text form, so numbers arrive in decimal and bytea in hex.
        // SQL NULL comes back as an empty string, which is how jobStatus sees a job without a
        // reason.
        const char* v = PQgetvalue(res.get(), r, c);
        const int length = PQgetlength(res.get(), r, c);
        row.push_back(PQftype(res.get(), c) == kByteaOid ? fromHexBytea(v, length)
                                                         : std::string(v, length));
      }
      out.rows.push_back(std::move(row));
    }
    // Empty for commands that count no rows, such as BEGIN; stoll would throw on that.
    const char* changed = PQcmdTuples(res.get());
    out.changed = changed && *changed ? std::stoll(changed) : 0;
    return out;
  }

  void script(const char* sql) override {
    // PQexec, unlike a prepared statement, takes several commands in one string, as the migrations
    // need.
    ResultPtr res(PQexec(conn_, sql), PQclear);
    check(res.get(), "schema");
  }

  // The state libpq last saw; the server is not asked, so a lost connection shows only after a
  // call on it has failed.
  bool healthy() const override { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

 private:
  static constexpr Oid kByteaOid = 17;

  static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

  void check(PGresult* res, const std::string& what) {
    const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    throw StoreUnavailable("postgresql " + what + ": " + firstLine(PQerrorMessage(conn_)));
  }

  void prepare(const char* name) {
    // Prepared at first use, not on connecting: the server checks the tables a statement names,
    // and before the first migration they don't exist. A failed prepare isn't recorded, so the
    // next call tries again.
    if (prepared_.count(name)) return;
    auto text = texts_.find(name);
    if (text == texts_.end()) throw StoreUnavailable(std::string("no statement ") + name);
    ResultPtr res(PQprepare(conn_, name, text->second, 0, nullptr), PQclear);
    check(res.get(), std::string("prepare ") + name);
    prepared_[name] = true;
  }

  PGconn* conn_ = nullptr;
  std::map<std::string, const char*> texts_;
  std::map<std::string, bool> prepared_;
};

}  // namespace

std::unique_ptr<SqlConnection> connectPostgres(const std::string& url) {
  return std::make_unique<PostgresConnection>(url);
}
