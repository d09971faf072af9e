// Helpers shared by the tests of the generated resources.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace restest {

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::uint32_t le16(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}
inline std::uint32_t le32(const std::uint8_t* p) {
  return le16(p) | (static_cast<std::uint32_t>(le16(p + 2)) << 16);
}

// Runs a generator with its arguments; true when it exits with status 0.
inline bool runTool(const std::string& tool, const std::vector<std::string>& args) {
  std::string cmd = "\"" + tool + "\"";
  for (const std::string& a : args) cmd += " \"" + a + "\"";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace restest
