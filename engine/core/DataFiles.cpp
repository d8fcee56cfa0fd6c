#include "engine/core/DataFiles.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>
#include <utility>

namespace hb {
namespace {

// Closes on every path out of the read and write code.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now and reports the result (a delayed write error shows up here).
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

[[noreturn]] void ThrowErrno(std::string_view what, const std::filesystem::path& file) {
  throw std::system_error(errno, std::generic_category(), fmt::format("{} {}", what, file.string()));
}

void WriteAll(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.Get() < 0) ThrowErrno("cannot create", file);
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno("cannot write", file);
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd.Get()) != 0) ThrowErrno("cannot flush", file);
  if (!fd.Close()) ThrowErrno("cannot close", file);
}

// Makes the rename itself durable; a folder that cannot be opened or synced
// (some file systems) leaves the new file in place all the same.
void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) ::fsync(fd.Get());
}

}  // namespace

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) ThrowErrno("cannot open", file);
  std::vector<uint8_t> bytes;
  // Room for what the file holds now, so a large file (the music) is not
  // copied while it grows; a file that grows meanwhile is still read whole.
  struct stat info {};
  if (::fstat(fd.Get(), &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno("cannot read", file);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

void WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  const std::filesystem::path temporary = WithSuffix(file, ".tmp");
  try {
    WriteAll(temporary, bytes);
    if (::rename(temporary.c_str(), file.c_str()) != 0) ThrowErrno("cannot replace", file);
  } catch (const std::system_error&) {
    ::unlink(temporary.c_str());
    throw;
  }
  SyncFolder(file.parent_path());
}

std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file, std::string_view what,
                                                         std::string_view reason, std::string_view instead) {
  std::string failure = "every name up to .bad.999 is taken";
  for (int n = 1; n < 1000; ++n) {
    const std::filesystem::path aside = WithSuffix(file, n == 1 ? ".bad" : fmt::format(".bad.{}", n));
    // Refuses to replace, so no damaged file replaces one kept before, even
    // when two runs set one aside at once.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      Log::Error("{} {} cannot be loaded ({}); moved it to {}; {}", what, file.string(), reason, aside.string(),
                 instead);
      return aside;
    }
    if (errno != EEXIST) {
      failure = std::error_code(errno, std::generic_category()).message();
      break;
    }
  }
  Log::Error("{} {} cannot be loaded ({}); moving it aside failed ({}); {}", what, file.string(), reason, failure,
             instead);
  return std::nullopt;
}

}  // namespace hb
