// The text of an ini-style settings file: [section] headers and name=value
// lines. Reading a line drops its line feed and one carriage return before
// it, as the file's line ends may be either. Setting a value changes only the
// line that holds it (or adds one); every other byte of the text stays as it
// was, line ends included, so that a rewrite never changes what another line
// reads as.
#pragma once

#include <string>
#include <string_view>

namespace ini {

// The value of the first name= line in the first [section] that has one.
bool findValue(std::string_view text, std::string_view section, std::string_view name,
               std::string& value);

// text with that line set to name=value: the line keeps its own line end; a
// missing line goes at the end of the first [section], and a missing section
// at the end of the text, each line ending in a line feed. value holds no
// line break (the caller refuses one).
std::string withValue(std::string_view text, std::string_view section, std::string_view name,
                      std::string_view value);

}  // namespace ini
