// The sway IPC connection against a fake sway: a real Unix socket served by
// the test, which writes replies and events in whatever pieces it likes.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/sway/IpcFrames.hpp"
#include "platform/linux/sway/SwayIpc.hpp"
#include "platform/linux/sway/SwayTree.hpp"

using namespace tavelin::app;

namespace {

TEST(IpcFrames, CutsPartialAndJoinedMessages) {
  const std::string first = IpcFrames::encode(0x80000003u, R"({"change":"focus"})");
  const std::string second = IpcFrames::encode(4, "{}");
  IpcFrames frames;
  // Half a header, then the rest and the whole next message in one read.
  frames.append(first.substr(0, 5));
  EXPECT_FALSE(frames.next());
  frames.append(first.substr(5) + second);
  EXPECT_EQ(frames.next(), (IpcMessage{0x80000003u, R"({"change":"focus"})"}));
  EXPECT_EQ(frames.next(), (IpcMessage{4, "{}"}));
  EXPECT_FALSE(frames.next());
  EXPECT_FALSE(frames.broken());
}

TEST(IpcFrames, StreamOutOfStepIsBroken) {
  for (const std::string& bad : {std::string("i3-ipX") + std::string(8, '\0'),
                                 std::string("i3-ipc") + std::string("\xff\xff\xff\x7f", 4) + std::string(4, '\0')}) {
    IpcFrames frames;
    frames.append(bad);
    EXPECT_FALSE(frames.next());
    EXPECT_TRUE(frames.broken());
  }
}

TEST(SwayTree, WindowsOutputsAndEvents) {
  const auto windows = parseSwayTree(R"({"id":1,"type":"root","nodes":[
    {"id":2,"type":"output","name":"__i3","nodes":[{"id":3,"type":"workspace","name":"__i3_scratch",
      "floating_nodes":[{"id":9,"type":"floating_con","pid":50,"app_id":"org.tavelin.Tavelin","name":"Tavelin",
                         "marks":["m"],"rect":{"x":0,"y":0,"width":10,"height":20}}]}]},
    {"id":4,"type":"output","name":"HEADLESS-1","nodes":[{"id":5,"type":"workspace","name":"1","nodes":[
      {"id":6,"type":"con","pid":60,"app_id":null,"shell":"xwayland","focused":true,"name":"xterm",
       "window_properties":{"class":"XTerm","instance":"xterm"},"rect":{"x":1,"y":2,"width":3,"height":4}}]}]}]})");
  ASSERT_TRUE(windows);
  ASSERT_EQ(windows->size(), 2u);
  EXPECT_EQ((*windows)[0].id, 9);
  EXPECT_TRUE((*windows)[0].hiddenInScratchpad && (*windows)[0].floating);
  EXPECT_EQ((*windows)[0].marks, std::vector<std::string>{"m"});
  EXPECT_EQ((*windows)[1].xClass, "XTerm");
  EXPECT_TRUE((*windows)[1].xwayland && (*windows)[1].focused && !(*windows)[1].appId);
  EXPECT_EQ((*windows)[1].rect, (Rect{{1, 2}, {3, 4}}));
  EXPECT_FALSE(parseSwayTree("[1"));

  const auto event = parseSwayEvent(R"({"change":"run","binding":{"command":"nop tavelin 100"}})");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->command, "nop tavelin 100");
  EXPECT_EQ(swayQuoted(R"(a"b\)"), R"("a\"b\\")");
}

// A fake sway listening on a socket in a folder of the test's own.
class FakeSway : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavelin-sway-ipc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/sway.sock";
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener_, 1), 0);
  }
  void TearDown() override {
    if (server_.joinable()) server_.join();
    if (peer_ >= 0) ::close(peer_);
    ::close(listener_);
    std::remove(path_.c_str());
    ::rmdir(folder_.c_str());
  }
  // Serves one connection: reads `requests` whole messages, answering each
  // with the bytes given for it.
  void serve(std::vector<std::string> answers) {
    server_ = std::thread([this, answers = std::move(answers)] {
      peer_ = ::accept(listener_, nullptr, nullptr);
      IpcFrames in;
      for (const std::string& answer : answers) {
        while (!in.next()) {
          char buffer[4096];
          const ssize_t got = ::read(peer_, buffer, sizeof buffer);
          if (got <= 0) return;
          in.append(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
        // In two writes, split inside the header, to exercise partial reads.
        const std::size_t cut = std::min<std::size_t>(answer.size(), 7);
        (void)!::write(peer_, answer.data(), cut);
        std::this_thread::yield();
        (void)!::write(peer_, answer.data() + cut, answer.size() - cut);
      }
    });
  }

  std::string folder_, path_;
  int listener_ = -1;
  int peer_ = -1;
  std::thread server_;
};

TEST_F(FakeSway, RepliesWaitEventsComeFromTheLoop) {
  int argc = 1;
  char name[] = "sway_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  const std::string focus = IpcFrames::encode(0x80000003u, R"({"change":"focus"})");
  serve({IpcFrames::encode(2, R"({"success":true})"),
         // An event arrives before the reply, in the same write.
         focus + IpcFrames::encode(0, R"([{"success":true},{"success":false,"error":"No matching node."}])"),
         IpcFrames::encode(0, R"([{"success":true}])") + focus});
  auto ipc = SwayIpc::connect(path_);
  ASSERT_TRUE(ipc) << ipc.error();
  std::vector<std::string> events;
  ASSERT_TRUE((*ipc)->subscribe(R"(["window"])", [&](const IpcMessage& event) { events.push_back(event.payload); }));
  const auto refused = (*ipc)->command("[con_id=1] focus; [con_id=2] focus");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "No matching node.");
  EXPECT_TRUE(events.empty()) << "no event is delivered inside a request";
  EXPECT_TRUE((*ipc)->command("nop"));
  QElapsedTimer waited;
  waited.start();
  while (events.size() < 2 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_EQ(events, (std::vector<std::string>{R"({"change":"focus"})", R"({"change":"focus"})"}));
}

TEST(SwayIpc, AbsentSocketIsASentence) {
  const auto ipc = SwayIpc::connect("/nonexistent/tavelin/sway.sock");
  ASSERT_FALSE(ipc);
  EXPECT_NE(ipc.error().find("/nonexistent/tavelin/sway.sock"), std::string::npos);
  EXPECT_FALSE(commandOutcome("not json"));
}

}  // namespace
