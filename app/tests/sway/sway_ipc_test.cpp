// The sway IPC connection against a fake sway: a real Unix socket served by
// the test, which writes replies and events in whatever pieces it likes.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HotkeyService.hpp"
#include "platform/linux/sway/IpcFrames.hpp"
#include "platform/linux/sway/SwayChords.hpp"
#include "platform/linux/sway/SwayHotkeyService.hpp"
#include "platform/linux/sway/SwayScreens.hpp"
#include "platform/linux/sway/SwayWindowControl.hpp"
#include "platform/linux/sway/SwaySession.hpp"
#include "platform/linux/sway/SwayIpc.hpp"
#include "platform/linux/sway/SwayTree.hpp"

using namespace tavelin::app;

namespace {

std::optional<HotkeyRefusal> refusalOf(const HotkeyRegisterResult& result) {
  return result ? std::nullopt : std::optional(result.error());
}

// Cuts a message after five bytes, which is partway through its header, so next() must wait for
// more bytes instead of parsing a short header. The following append carries the rest of that
// message and a whole second one in a single read. Both must come out in order, nothing may be
// left over, and the stream must not be marked broken.
TEST(IpcFrames, CutsPartialAndJoinedMessages) {
  // The type with the high bit set is the same kind this file later delivers to a subscriber as an
  // event.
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
  // Two streams that can never become valid: a magic string with one letter wrong, and the right
  // magic followed by length bytes the framer rejects. For each, next() yields nothing and
  // broken() latches, rather than waiting for more input.
  for (const std::string& bad : {std::string("i3-ipX") + std::string(8, '\0'),
                                 std::string("i3-ipc") + std::string("\xff\xff\xff\x7f", 4) + std::string(4, '\0')}) {
    IpcFrames frames;
    frames.append(bad);
    EXPECT_FALSE(frames.next());
    EXPECT_TRUE(frames.broken());
  }
}

TEST(SwayTree, WindowsOutputsAndEvents) {
  // parseSwayTree flattens the tree into its windows only; the root, outputs and workspaces are
  // not in the list, so two windows remain. The floating node in the scratch workspace comes
  // first, flagged as hidden and floating. The xwayland con comes second, with its X class, its
  // focus, no appId because app_id is null, and its rect in Rect's {{x, y}, {width, height}}
  // order.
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
  // Truncated JSON gives no value at all, not a partial list.
  EXPECT_FALSE(parseSwayTree("[1"));

  // A binding's run event is reduced to the command text sway ran.
  const auto event = parseSwayEvent(R"({"change":"run","binding":{"command":"nop tavelin 100"}})");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->command, "nop tavelin 100");
  EXPECT_EQ(swayQuoted(R"(a"b\)"), R"("a\"b\\")");
}

// A fake sway listening on a socket in a folder of the test's own.
class FakeSway : public ::testing::Test {
 protected:
  // mkdtemp gives each run a folder of its own, so runs in parallel cannot collide on the socket
  // path. The backlog of one is enough because serveWith accepts a single connection.
  void SetUp() override {
    char pattern[] = "/tmp/tavelin-sway-ipc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/sway.sock";
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf truncates rather than overruns if the path is longer than sun_path allows.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener_, 1), 0);
  }
  void TearDown() override {
    // The server thread is joined before peer_ is closed, so the thread is finished with the
    // descriptor before it goes. The socket file is removed before rmdir, because rmdir only
    // removes an empty folder.
    if (server_.joinable()) server_.join();
    if (peer_ >= 0) ::close(peer_);
    ::close(listener_);
    std::remove(path_.c_str());
    ::rmdir(folder_.c_str());
  }
  // Serves one connection: reads `requests` whole messages, answering each
  // with the bytes given for it.
  void serve(std::vector<std::string> answers) {
    // The lambda keeps its own position in answers, taking them in order. Once they run out it
    // returns an empty string, which serveWith treats as the end of the connection.
    serveWith([answers, next = std::size_t{0}](const IpcMessage&) mutable {
      return next < answers.size() ? answers[next++] : std::string();
    });
  }
  // Answers each request with what `answer` makes of it, until the client
  // goes; an empty answer ends the connection.
  void serveWith(std::function<std::string(const IpcMessage&)> answer) {
    // Runs on its own thread. peer_ is written here and read by TearDown only after the join.
    server_ = std::thread([this, answer = std::move(answer)]() mutable {
      peer_ = ::accept(listener_, nullptr, nullptr);
      IpcFrames in;
      for (;;) {
        std::optional<IpcMessage> request;
        // Reads until IpcFrames holds a whole request. A read of zero (the client closed) or an
        // error ends the thread quietly.
        while (!(request = in.next())) {
          char buffer[4096];
          const ssize_t got = ::read(peer_, buffer, sizeof buffer);
          if (got <= 0) return;
          in.append(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
        const std::string reply = answer(*request);
        if (reply.empty()) return;
        const std::string& answer_ = reply;
        // In two writes, split inside the header, to exercise partial reads.
        const std::size_t cut = std::min<std::size_t>(answer_.size(), 7);
        (void)!::write(peer_, answer_.data(), cut);
        // Yielding between the two writes gives the client a chance to read the first seven bytes
        // on their own. It does not guarantee that it will.
        std::this_thread::yield();
        (void)!::write(peer_, answer_.data() + cut, answer_.size() - cut);
      }
    });
  }

  std::string folder_, path_;
  int listener_ = -1;
  // Stays at -1 until accept succeeds; TearDown closes it only once it is set.
  int peer_ = -1;
  std::thread server_;
};

// Runs Qt's loop until `done` or five seconds have passed.
template <typename Done>
void runUntil(Done done) {
  // Each turn blocks for at most 50 ms, so the five-second limit is checked at least that often. A
  // timeout returns silently and leaves the caller's expectations to fail.
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// QCoreApplication keeps references to argc and argv, so they live at namespace scope and outlive
// every application object.
int argc = 1;
char appName[] = "sway_tests";
char* argv[] = {appName, nullptr};

TEST_F(FakeSway, RepliesWaitEventsComeFromTheLoop) {
  QCoreApplication application(argc, argv);
  const std::string focus = IpcFrames::encode(0x80000003u, R"({"change":"focus"})");
  // The answers go, in order, to the subscribe request, the first command and the second command.
  // The second reply has a focus event written before it; the third reply has one written after
  // it.
  serve({IpcFrames::encode(2, R"({"success":true})"),
         // An event arrives before the reply, in the same write.
         focus + IpcFrames::encode(0, R"([{"success":true},{"success":false,"error":"No matching node."}])"),
         IpcFrames::encode(0, R"([{"success":true}])") + focus});
  auto ipc = SwayIpc::connect(path_);
  ASSERT_TRUE(ipc) << ipc.error();
  std::vector<std::string> events;
  ASSERT_TRUE((*ipc)->subscribe(R"(["window"])", [&](const IpcMessage& event) { events.push_back(event.payload); }));
  // Two commands in one payload get one result each from sway. The outcome fails with the error
  // text of the failing result.
  const auto refused = (*ipc)->command("[con_id=1] focus; [con_id=2] focus");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "No matching node.");
  EXPECT_TRUE(events.empty()) << "no event is delivered inside a request";
  EXPECT_TRUE((*ipc)->command("nop"));
  // Both events are held back and reach the subscriber only when Qt's loop turns.
  runUntil([&] { return events.size() >= 2; });
  EXPECT_EQ(events, (std::vector<std::string>{R"({"change":"focus"})", R"({"change":"focus"})"}));
}

TEST(SwayChords, WrittenAsSwayReadsThem) {
  // The expected strings show how modifier bits are spelled: Ctrl, then Mod1, then Shift, before
  // the key name.
  EXPECT_EQ(SwayChords::chord(49, 2048), "Mod1+space");           // Alt+Space
  EXPECT_EQ(SwayChords::chord(5, 4096 | 2048 | 512), "Ctrl+Mod1+Shift+g");
  EXPECT_EQ(SwayChords::chord(0x7F, 2048), std::nullopt);        // no key has that code
  const std::string configuration =
      "set $mod Mod4\n"
      "bindsym --to-code Alt+SPACE exec menu\n"
      "mode \"resize\" {\n  bindsym ctrl+mod1+g resize grow\n}\n"
      "bindsym $mod+Return exec term\n";
  // The match ignores case and the difference between Alt and Mod1 spellings, and it skips flags
  // such as --to-code.
  EXPECT_TRUE(SwayChords::configurationBinds(configuration, "Mod1+space"));  // another spelling, flags skipped
  EXPECT_FALSE(SwayChords::configurationBinds(configuration, "Ctrl+Mod1+g"));  // only in a mode
  EXPECT_FALSE(SwayChords::configurationBinds(configuration, "Mod4+Return"));  // through a variable: not read
}

// The service over a fake sway that keeps the bindings it is given, binds
// Ctrl+Mod1+t in its configuration, and announces a reload when asked.
TEST_F(FakeSway, BindingsComeAndGoWithTheService) {
  QCoreApplication application(argc, argv);
  // The server thread appends to commands while the test thread reads them, so both sides go
  // through this lock.
  std::mutex lock;
  std::vector<std::string> commands;
  const std::string okay = IpcFrames::encode(0, R"([{"success":true}])");
  serveWith([&](const IpcMessage& request) -> std::string {
    switch (request.type) {
      // Each request type gets a canned reply. Any other type is echoed back with an empty object.
      case SwayIpc::subscribeRequest: return IpcFrames::encode(2, R"({"success":true})");
      case SwayIpc::getTree: return IpcFrames::encode(4, R"({"id":1,"type":"root","nodes":[]})");
      case SwayIpc::getConfig: return IpcFrames::encode(9, R"({"config":"bindsym Ctrl+Mod1+t exec x\n"})");
      case SwayIpc::runCommand: {
        std::lock_guard guard(lock);
        commands.push_back(request.payload);
        // Each of these three commands returns the ordinary success reply with an event behind it
        // in the same write: a reload, a nop press, and a press whose identity is not a number.
        if (request.payload == "reload") return okay + IpcFrames::encode(0x80000000u, R"({"change":"reload"})");
        if (request.payload == "press") {
          return okay + IpcFrames::encode(0x80000005u,
                                          R"({"change":"run","binding":{"command":"nop tavelin 7 100"}})");
        }
        if (request.payload == "garble") {
          return okay + IpcFrames::encode(0x80000005u,
                                          R"({"change":"run","binding":{"command":"nop tavelin seven 100"}})");
        }
        return okay;
      }
      default: return IpcFrames::encode(request.type, "{}");
    }
  });
  auto session = SwaySession::connect(path_);
  ASSERT_TRUE(session) << session.error();
  // As the expected command list shows, hotkey id 1 is bound straight to the given scratchpad
  // command. Every other id is bound to "nop tavelin <signature> <id>".
  SwayHotkeyService service(**session, 1, "[con_mark=\"^t$\"] scratchpad show");
  std::vector<HotkeyPress> presses;
  service.installHandler([&](const HotkeyPress& press) {
    presses.push_back(press);
    return PressHandling::handled;
  });

  // Registration order decides the order of the first two bindsym commands.
  const HotkeyRegisterResult activation = service.registerHotkey(49, 2048, 7, 1);
  const HotkeyRegisterResult global = service.registerHotkey(5, 4096 | 2048, 7, 100);
  ASSERT_TRUE(activation);
  ASSERT_TRUE(global);
  // This chord is spelled as the one the fake configuration already binds.
  EXPECT_EQ(refusalOf(service.registerHotkey(17, 4096 | 2048, 7, 101)), HotkeyRefusal::taken);  // sway's own
  EXPECT_EQ(refusalOf(service.registerHotkey(5, 4096 | 2048, 7, 102)), HotkeyRefusal::taken);   // ours already
  EXPECT_EQ(refusalOf(service.registerHotkey(0xFFFF, 2048, 7, 103)), HotkeyRefusal::noSuchKey);  // no key at all

  // A nop binding's press reaches the handler, one whose identity does not
  // parse as unreadable; sway's reload brings the bindings back.
  ASSERT_TRUE((*session)->command("press"));
  ASSERT_TRUE((*session)->command("garble"));
  ASSERT_TRUE((*session)->command("reload"));
  // Seven commands are two binds, the three commands the test sends, and the two binds sway's
  // reload brings back. The count is read under the lock because the server thread appends to it.
  runUntil([&] {
    std::lock_guard guard(lock);
    return presses.size() >= 2 && commands.size() >= 7;
  });
  ASSERT_EQ(presses.size(), 2u);
  // The first press's signature and id are parsed from "nop tavelin 7 100". The garbled one still
  // reaches the handler, but marked unreadable.
  EXPECT_TRUE(presses[0].readable);
  EXPECT_EQ(presses[0].signature, 7u);
  EXPECT_EQ(presses[0].id, 100u);
  EXPECT_FALSE(presses[1].readable);
  service.unregisterHotkey(*global);
  service.unbindAll();
  std::lock_guard guard(lock);
  // After the reload the two bindings come back in the order shown. Unregistering the global
  // hotkey unbinds only it, and unbindAll then removes the one that is left.
  EXPECT_EQ(commands, (std::vector<std::string>{
                          "bindsym --no-warn Mod1+space [con_mark=\"^t$\"] scratchpad show",
                          "bindsym --no-warn Ctrl+Mod1+g nop tavelin 7 100",
                          "press",
                          "garble",
                          "reload",
                          "bindsym --no-warn Ctrl+Mod1+g nop tavelin 7 100",
                          "bindsym --no-warn Mod1+space [con_mark=\"^t$\"] scratchpad show",
                          "unbindsym Ctrl+Mod1+g",
                          "unbindsym Mod1+space",
                      }));
}

// A window move as the window manager makes it: trusted?, the screens, the
// window's place and size, then the new place and size. Sway is read once,
// in one exchange, and told once, since every exchange waits behind what
// sway is drawing; the next turn of the loop reads afresh.
TEST_F(FakeSway, AWindowMoveReadsSwayOnceAndTellsItOnce) {
  QCoreApplication application(argc, argv);
  std::mutex lock;
  std::vector<std::string> asked;
  // Records each request as its type number, or as the command text for a run command, so the test
  // can check what was asked and in what order.
  serveWith([&](const IpcMessage& request) -> std::string {
    std::lock_guard guard(lock);
    asked.push_back(request.type == SwayIpc::runCommand ? request.payload : std::to_string(request.type));
    switch (request.type) {
      case SwayIpc::subscribeRequest: return IpcFrames::encode(2, R"({"success":true})");
      case SwayIpc::getTree:
        return IpcFrames::encode(4, R"({"id":1,"type":"root","nodes":[{"id":4,"type":"output","name":"HEADLESS-1",
          "nodes":[{"id":5,"type":"workspace","name":"1","nodes":[{"id":6,"type":"con","pid":60,"app_id":"foot",
          "focused":true,"name":"foot","rect":{"x":20,"y":20,"width":400,"height":300}}]}]}]})");
      case SwayIpc::getOutputs:
        return IpcFrames::encode(3, R"([{"name":"HEADLESS-1","active":true,"focused":true,"current_workspace":"1",
          "rect":{"x":0,"y":0,"width":1440,"height":900}}])");
      case SwayIpc::getWorkspaces:
        return IpcFrames::encode(1, R"([{"name":"1","output":"HEADLESS-1","focused":true,
          "rect":{"x":0,"y":0,"width":1440,"height":900}}])");
      case SwayIpc::runCommand: return IpcFrames::encode(0, R"([{"success":true}])");
      default: return IpcFrames::encode(request.type, "{}");
    }
  });
  auto session = SwaySession::connect(path_);
  ASSERT_TRUE(session) << session.error();
  QCoreApplication::processEvents();  // what connecting read is forgotten with the turn
  SwayWindowControl control(**session);
  SwayScreens screens(**session);
  // Swaps the record out under the lock and leaves it empty for the next stretch.
  const auto takeAsked = [&] {
    std::lock_guard guard(lock);
    return std::exchange(asked, {});
  };
  (void)takeAsked();

  // Within one turn of the loop, the trust check, the screens, the position and the size share one
  // read of tree, outputs and workspaces. The position and the size set afterwards are sent
  // together as a single combined command.
  ASSERT_TRUE(control.isProcessTrusted(false));
  const ElementRef window = control.focusedWindow(control.applicationElement(60));
  ASSERT_EQ(screens.screens().size(), 1u);
  EXPECT_EQ(control.position(window), (Point{20, 20}));
  EXPECT_EQ(control.size(window), (Size{400, 300}));
  control.setPosition(window, {0, 0});
  control.setSize(window, {720, 900});
  const std::string tree = std::to_string(SwayIpc::getTree), outputs = std::to_string(SwayIpc::getOutputs),
                    workspaces = std::to_string(SwayIpc::getWorkspaces);
  EXPECT_EQ(takeAsked(), (std::vector<std::string>{
                             tree, outputs, workspaces,
                             "[con_id=6] floating enable, resize set 720 900, move absolute position 0 0"}));

  // A command changes the tree: what was read before it is read again.
  EXPECT_EQ(control.position(window), (Point{20, 20}));
  // Turning the loop drops what was read, so the trust check reads all three again.
  QCoreApplication::processEvents();
  EXPECT_TRUE(control.isProcessTrusted(false));
  EXPECT_EQ(takeAsked(), (std::vector<std::string>{tree, outputs, workspaces, tree, outputs, workspaces}));
}

TEST(SwayIpc, AbsentSocketIsASentence) {
  // Connecting to a path that does not exist fails with a message that names the path.
  const auto ipc = SwayIpc::connect("/nonexistent/tavelin/sway.sock");
  ASSERT_FALSE(ipc);
  EXPECT_NE(ipc.error().find("/nonexistent/tavelin/sway.sock"), std::string::npos);
  // A reply that is not JSON counts as a failed outcome.
  EXPECT_FALSE(commandOutcome("not json"));
}

}  // namespace
