// TStream, TMemoryStream, TStringStream and TFileStream.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/vcl/Classes.h"

namespace qx {

// --- TStream

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // Read may return fewer bytes than asked, so a short count becomes an EReadError; a count of
  // zero or less reads nothing and never throws.
  if (count > 0 && Read(buffer, count) != count) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  // Any short write becomes an EWriteError, so callers never have to check partial writes; a count
  // of zero or less writes nothing.
  if (count > 0 && Write(buffer, count) != count) throw EWriteError(u"Stream write error");
}

// Finds the size by seeking to the end, which returns the absolute offset there, then seeks back
// to the saved position so the caller's position is unchanged.
int64_t TStream::Size() {
  int64_t pos = Seek(0, soCurrent);
  int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

// Streams without a resizable store keep this default and reject any resize; the memory and file
// streams override it.
void TStream::SetSize(int64_t) { throw EStreamError(u"Stream size cannot be changed"); }

// A count of zero means the whole source from its start: the source is rewound and its Size is
// used. Data moves in 64 KiB chunks through ReadBuffer and WriteBuffer, so a short read or write
// throws partway through. A negative count copies nothing and is returned as given.
int64_t TStream::CopyFrom(TStream* source, int64_t count) {
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  int64_t total = count;
  uint8_t buffer[65536];
  while (count > 0) {
    int64_t n = std::min<int64_t>(count, sizeof buffer);
    source->ReadBuffer(buffer, n);
    WriteBuffer(buffer, n);
    count -= n;
  }
  return total;
}

// Reads from the current position until Read returns zero or less, so a stream already at its end
// yields an empty vector.
std::vector<uint8_t> TStream::ReadAll() {
  std::vector<uint8_t> data;
  uint8_t buffer[65536];
  for (;;) {
    int64_t n = Read(buffer, sizeof buffer);
    if (n <= 0) break;
    data.insert(data.end(), buffer, buffer + n);
  }
  return data;
}

// --- TMemoryStream

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  // The position can lie past the end after a Seek, so both "at end" and "beyond end" return zero
  // bytes instead of reading out of range.
  if (count <= 0 || FPosition >= int64_t(FData.size())) return 0;
  int64_t n = std::min<int64_t>(count, int64_t(FData.size()) - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, size_t(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Writing past the end grows the vector, and resize zero-fills the gap; e.g. with size 4 and
  // position 10, writing 2 bytes gives size 12 with bytes 4..9 set to zero.
  if (FPosition + count > int64_t(FData.size())) FData.resize(size_t(FPosition + count));
  std::memcpy(FData.data() + FPosition, buffer, size_t(count));
  FPosition += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  // The new position is clamped at zero but not at the size, so seeking past the end is allowed,
  // and the next Write fills the gap with zeros.
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : int64_t(FData.size());
  FPosition = std::max<int64_t>(0, base + offset);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t value) {
  FData.resize(size_t(std::max<int64_t>(0, value)));
  // Keeps the position inside the shrunk data, so a later Read starts no further than the new end.
  FPosition = std::min<int64_t>(FPosition, value);
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  // The source is rewound first, so its whole content replaces this stream's data regardless of
  // where the source was positioned.
  stream->SetPosition(0);
  FData = stream->ReadAll();
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream* stream) const {
  // Writes every byte from the start, whatever this stream's own position is.
  stream->WriteBuffer(FData.data(), int64_t(FData.size()));
}

void TMemoryStream::LoadFromFile(const String& fileName) {
  FData = ReadFileBytes(fileName);
  FPosition = 0;
}

void TMemoryStream::SaveToFile(const String& fileName) const { WriteFileBytes(fileName, FData); }

// --- TStringStream

TStringStream::TStringStream(const String& text) {
  std::string utf8 = ToUtf8(text);
  FData.assign(utf8.begin(), utf8.end());
}

String TStringStream::DataString() const {
  return FromUtf8(std::string_view(reinterpret_cast<const char*>(FData.data()), FData.size()));
}

String TStringStream::ReadString(int64_t count) {
  // The count is in bytes, not characters. It is clamped to the bytes left after the position, so
  // a negative count or a stream at its end gives an empty string.
  std::string bytes(size_t(std::max<int64_t>(0, std::min<int64_t>(count, Size() - FPosition))), '\0');
  Read(bytes.data(), int64_t(bytes.size()));
  return FromUtf8(bytes);
}

void TStringStream::WriteString(const String& text) {
  std::string utf8 = ToUtf8(text);
  WriteBuffer(utf8.data(), int64_t(utf8.size()));
}

// --- TFileStream

TFileStream::TFileStream(const String& fileName, uint16_t mode) : FFileName(fileName) {
  std::string path = ToUtf8(fileName);
  if (mode == fmCreate) {
    // fmCreate always truncates an existing file to zero length and opens it for both reading and
    // writing; the permission bits are the ones open applies when it creates the file.
    FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (FHandle < 0)
      throw EFCreateError(u"Cannot create file \"" + fileName + u"\". " + FromUtf8(std::strerror(errno)));
    return;
  }
  // Only the low two bits of the mode choose the access; any value that is neither fmOpenWrite nor
  // fmOpenReadWrite opens read-only.
  int flags = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  FHandle = ::open(path.c_str(), flags | O_CLOEXEC);
  if (FHandle < 0) throw EFOpenError(u"Cannot open file \"" + fileName + u"\". " + FromUtf8(std::strerror(errno)));
  struct stat st {};
  // Opening a directory for reading succeeds on POSIX, so fstat is used to reject it. The handle
  // is closed here because the destructor does not run when a constructor throws.
  if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    throw EFOpenError(u"Cannot open file \"" + fileName + u"\". " + FromUtf8(std::strerror(EISDIR)));
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

// Loops until the full count arrives, retrying reads interrupted by a signal. End of file or an
// error stops the loop and returns what was read so far, so an error looks the same as a short
// file.
int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t total = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (total < count) {
    ssize_t n = ::read(FHandle, p + total, size_t(count - total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  return total;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t total = 0;
  auto* p = static_cast<const uint8_t*>(buffer);
  while (total < count) {
    ssize_t n = ::write(FHandle, p + total, size_t(count - total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  return total;
}

// Returns -1 when lseek fails; otherwise it returns the new absolute offset, which Size depends
// on.
int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(FHandle, off_t(offset), whence);
  return r < 0 ? -1 : int64_t(r);
}

void TFileStream::SetSize(int64_t value) {
  // ftruncate does not move the file offset, so the position is pulled back when it would
  // otherwise lie past the new end.
  if (::ftruncate(FHandle, off_t(value)) != 0) throw EStreamError(u"Stream size cannot be changed");
  if (Position() > value) Seek(value, soBeginning);
}

}  // namespace qx
