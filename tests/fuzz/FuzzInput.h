#pragma once

// What the fuzz targets of the file readers share: the input as text, a quiet
// console (a refused input logs a line, and millions of lines would only slow
// the run) and, for readers that take a path, the input written to a file.
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace hb::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  static const bool quiet = (Log::SetConsoleEnabled(false), true);
  (void)quiet;
  return {reinterpret_cast<const char*>(data), size};
}

// The input as the content of one file of this process (in memory where the
// system has /dev/shm), rewritten for every input.
inline std::filesystem::path AsFile(std::string_view text, const char* name) {
  static const std::filesystem::path folder =
      std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  const std::filesystem::path file = folder / (std::to_string(getpid()) + "-" + name);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) std::abort();  // the fuzz run itself is broken, not the reader
  return file;
}

}  // namespace hb::fuzz
