#include "sim/json_object.h"

#include <charconv>

#include "sim/nine_digit_float.h"

void appendFloat(std::string& out, float value) {
  // The general format with a precision is defined as printf's %g with that
  // precision: the same digits, exponent form and trimmed zeros. The browser
  // build's standard library has no floating to_chars; its own writer works
  // from the float's exact value, as to_chars and printf do.
#if defined(__EMSCRIPTEN__)
  char buf[kNineDigitFloatMax];
  out.append(buf, writeNineDigitFloat(value, buf));
#else
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                               std::chars_format::general, 9);
  out.append(buf, r.ptr);
#endif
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

JsonObject& JsonObject::num(const char* key, long long value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  field(key).append(buf, r.ptr);
  return *this;
}

JsonObject& JsonObject::real(const char* key, float value) {
  appendFloat(field(key), value);
  return *this;
}

JsonObject& JsonObject::str(const char* key, const char* text) {
  std::string& out = field(key);
  out += '"';
  out += text;
  out += '"';
  return *this;
}
