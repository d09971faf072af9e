// One JSON object written field by field onto the end of a string: the
// runner's trace lines and its summary. Field order is the order of the calls.
// Objects nest by writing into the same string, so a trace line is built
// without a string per object.
#pragma once

#include <string>

class JsonObject {
 public:
  explicit JsonObject(std::string& out);
  JsonObject& num(const char* key, long long value);
  // Nine significant digits, so that every float32 reads back exactly.
  JsonObject& real(const char* key, float value);
  // The text goes in between quotes as it stands: callers pass only names
  // that need no escaping.
  JsonObject& str(const char* key, const char* text);
  // Starts a field whose value (an array, another object) the caller then
  // appends to the returned string.
  std::string& field(const char* key);
  void close() { out_ += '}'; }

 private:
  // Writes the field's start (comma, quoted key, colon) at buf and returns
  // its end; a key too long for the buffer goes onto the string instead.
  char* startField(char* buf, const char* key);

  std::string& out_;
  bool first_ = true;
};

// A float as printf's "%.9g" writes it (the trace's format since it was first
// written, so old traces still compare byte for byte), without printf's cost.
void appendFloat(std::string& out, float value);
