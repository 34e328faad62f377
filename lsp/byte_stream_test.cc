// The descriptor streams through a pipe, with more bytes than a pipe holds,
// so that reads and writes come in pieces.
#include "lsp/byte_stream.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "lsp/framing.h"

namespace lsp {
namespace {

TEST(FdStreamsTest, CarryAMessageLargerThanAPipeHolds) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string body;
  for (int i = 0; body.size() < (1 << 20); ++i) body += std::to_string(i);
  std::thread writer([&] {
    FdWriter out(fds[1]);
    EXPECT_TRUE(WriteMessage(out, body));
    ::close(fds[1]);
  });
  FdReader in(fds[0]);
  MessageReader reader(in, body.size());
  const Frame frame = reader.Next();
  EXPECT_EQ(frame.kind, Frame::Kind::kMessage);
  EXPECT_TRUE(frame.body == body);
  EXPECT_EQ(reader.Next().kind, Frame::Kind::kEnd);
  writer.join();
  ::close(fds[0]);
}

// As the program must in its protocol mode, the test ignores SIGPIPE, which
// would otherwise end it.
TEST(FdStreamsTest, AWriteWithoutReaderFails) {
  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &old), 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  FdWriter out(fds[1]);
  EXPECT_FALSE(out.Write("x"));
  ::close(fds[1]);
  ::sigaction(SIGPIPE, &old, nullptr);
}

}  // namespace
}  // namespace lsp
