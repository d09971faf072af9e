// Writing a generator's output file, shared by the generators.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace gen {

// Writes size bytes from data to path, replacing the file; false on any I/O error.
inline bool writeFile(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace gen
