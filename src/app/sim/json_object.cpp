#include "app/sim/json_object.h"

#include <charconv>
#include <cstring>

#include "app/sim/nine_digit_float.h"

namespace {

// A field's text goes onto the string in one append, made in a buffer this
// long: the key between quotes, the separators and the longest value.
constexpr std::size_t kKeyMax = 48;
constexpr std::size_t kFieldMax = kKeyMax + 40;

// A float's text at p (room for 32 characters); returns its end.
char* writeFloat(char* p, float value) {
  // The general format with a precision is defined as printf's %g with that
  // precision: the same digits, exponent form and trimmed zeros. The browser
  // build's standard library has no floating to_chars; its own writer works
  // from the float's exact value, as to_chars and printf do.
#if defined(__EMSCRIPTEN__)
  return p + writeNineDigitFloat(value, p);
#else
  return std::to_chars(p, p + 32, static_cast<double>(value), std::chars_format::general, 9).ptr;
#endif
}

}  // namespace

void appendFloat(std::string& out, float value) {
  char buf[32];
  out.append(buf, writeFloat(buf, value));
}

JsonObject::JsonObject(std::string& out) : out_(out) {
  out_ += '{';
}

std::string& JsonObject::field(const char* key) {
  if (!first_) out_ += ',';
  first_ = false;
  out_ += '"';
  out_ += key;
  out_ += "\":";
  return out_;
}

char* JsonObject::startField(char* buf, const char* key) {
  const std::size_t length = std::strlen(key);
  if (length > kKeyMax) {
    field(key);  // a long key goes on by itself
    return buf;
  }
  char* p = buf;
  if (!first_) *p++ = ',';
  first_ = false;
  *p++ = '"';
  std::memcpy(p, key, length);
  p += length;
  *p++ = '"';
  *p++ = ':';
  return p;
}

JsonObject& JsonObject::num(const char* key, long long value) {
  char buf[kFieldMax];
  char* p = startField(buf, key);
  p = std::to_chars(p, buf + sizeof buf, value).ptr;
  out_.append(buf, p);
  return *this;
}

JsonObject& JsonObject::real(const char* key, float value) {
  char buf[kFieldMax];
  char* p = startField(buf, key);
  out_.append(buf, writeFloat(p, value));
  return *this;
}

JsonObject& JsonObject::str(const char* key, const char* text) {
  std::string& out = field(key);
  out += '"';
  out += text;
  out += '"';
  return *this;
}
