// Streams: memory, string and file streams, exact reads and open errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/vcl/Classes.h"

namespace qx {
namespace {

// Writes advance both Size and Position. An soEnd seek counts back from the end, so -2 from a size
// of 5 lands on 3 and reads the bytes 4 and 5.
TEST(Streams, MemoryStreamReadsWritesAndSeeks) {
  TMemoryStream s;
  const uint8_t data[] = {1, 2, 3, 4, 5};
  s.WriteBuffer(data, 5);
  EXPECT_EQ(s.Size(), 5);
  EXPECT_EQ(s.Position(), 5);
  s.Seek(-2, soEnd);
  uint8_t two[2] = {};
  s.ReadBuffer(two, 2);
  EXPECT_EQ(two[0], 4);
  EXPECT_EQ(two[1], 5);
  uint8_t more[4] = {};
  // Read returns the count it actually got, 0 at the end. ReadBuffer demands the full count and
  // throws otherwise.
  EXPECT_EQ(s.Read(more, 4), 0);
  try {
    s.ReadBuffer(more, 1);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  s.SetPosition(7);  // writing past the end fills the gap with zeros
  s.WriteBuffer(data, 1);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 0, 1}));
  // Shrinking below the current position pulls the position back to the new size, 2.
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  TMemoryStream copy;
  // A count of 0 copies the whole source from its start, not from its position 2.
  copy.CopyFrom(&s, 0);
  EXPECT_EQ(copy.Bytes(), (std::vector<uint8_t>{1, 2}));
}

TEST(Streams, StringStreamHoldsUtf8) {
  TStringStream s(U8("确定"));
  EXPECT_EQ(s.Size(), 6);
  s.Seek(0, soEnd);
  s.WriteString(u"!");
  EXPECT_EQ(s.DataString(), U8("确定!"));
  s.SetPosition(0);
  EXPECT_EQ(s.ReadString(3), U8("确"));
}

TEST(Streams, FileStreamCreatesOpensAndReportsErrors) {
  // The process id keeps this temporary name apart from the one used by any other test process
  // running at the same time.
  String path = IncludeTrailingPathDelimiter(FromUtf8(::testing::TempDir())) + u"qx_stream_" + IntToStr(::getpid());
  {
    TFileStream out(path, fmCreate);
    out.WriteBuffer("abc", 3);
  }
  {
    TFileStream in(path, fmOpenRead);
    EXPECT_EQ(in.Size(), 3);
    char buffer[3];
    in.ReadBuffer(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_THROW(in.ReadBuffer(buffer, 1), EReadError);
  }
  DeleteFile(path);
  try {
    TFileStream missing(path, fmOpenRead);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    // rfind at position 0 checks only the prefix: the quoted path followed by a space. The
    // system's reason after it is left unchecked.
    EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + ToUtf8(path) + "\". ", 0), 0u) << e.what();
  }
  // Creating a file under a directory that does not exist raises EFCreateError, not the
  // EFOpenError used for opening.
  EXPECT_THROW(TFileStream(path + u"/no/such/dir/file", fmCreate), EFCreateError);
}

}  // namespace
}  // namespace qx
