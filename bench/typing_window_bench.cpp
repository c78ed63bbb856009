// The typing window over many sequences, offscreen: how long it takes to be
// built and drawn, and how long each key takes from the session to the
// window repainted, its edge and header included. Not a test: it prints figures. Its instruction counts under
// callgrind do not depend on the machine's load.
//   QT_QPA_PLATFORM=offscreen build/bench/typing_window_bench [count] [rounds]

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <tavelin/lib.hpp>

#include "bench/paints.hpp"
#include "fakes/FakeDialogs.hpp"
#include "fakes/FakeFolderWatch.hpp"
#include "fakes/ManualClock.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "runtime/Core.hpp"
#include "runtime/SequenceSession.hpp"
#include "temp_dir.hpp"
#include "ui/CandidateList.hpp"
#include "ui/House.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/MainView.hpp"
#include "ui/QtTypingWindow.hpp"

using namespace tavelin;
using namespace tavelin::app;
using tavelin::bench::Paints;
using tavelin::bench::median;
using tavelin::bench::paintedAfter;

namespace {

// Three letters each, so none is a prefix of another.
std::string keysFor(int i) {
  return {static_cast<char>('a' + i / 676 % 26), static_cast<char>('a' + i / 26 % 26), static_cast<char>('a' + i % 26)};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  House::registerFonts();
  QApplication::setStyle(new HouseStyle);
  const int count = argc > 1 ? std::stoi(argv[1]) : 10000;
  const int rounds = argc > 2 ? std::stoi(argv[2]) : 15;

  tavelin::testing::TempDir folder;
  const auto path = folder / "config.json";
  Settings settings = default_settings();
  settings.sequences.clear();
  settings.view_type = ViewType::List;
  for (int i = 0; i < count; ++i) {
    settings.sequences.push_back({new_identifier(), keysFor(i), "Sequence " + std::to_string(i + 1),
                                  {KeyAction::Command{"true"}}});
  }
  std::ofstream(path) << settings_to_json(settings);

  app::testing::ManualClock clock;
  app::testing::FakeFolderWatch folders;
  app::testing::FakeDialogs dialogs;
  PosixFiles files;
  const auto core = Core::start({.main = clock, .folders = folders, .dialogs = dialogs, .files = files,
                                 .path = path.string()})
                        .value();
  const auto session = SequenceSession::make(*core, clock, {});

  QElapsedTimer timer;
  timer.start();
  auto* view = new MainView(session, *core, {});
  // In its window, as the program shows it: the edge over the content is
  // repainted with whatever a key changes.
  QtTypingWindow window(view, {600, 400}, TypingWindowStyle{}, {});
  window.applyChrome(false);
  Paints paints;
  view->list().installEventFilter(&paints);
  window.show();
  paintedAfter(paints, 0);
  const double built = static_cast<double>(timer.nsecsElapsed()) / 1e6;

  // A key that narrows 10,000 to 676, one that narrows to 26, then Escape's
  // reset back to all.
  std::vector<double> first, second, reset;
  for (int round = 0; round < rounds; ++round) {
    const std::string key(1, static_cast<char>('a' + round % 14));
    for (auto* times : {&first, &second, &reset}) {
      const int before = paints.count;
      timer.restart();
      if (times == &reset) {
        session->reset();
      } else {
        session->press(times == &first ? key : "b");
      }
      paintedAfter(paints, before);
      times->push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
  }
  std::printf("%d sequences, median of %d rounds:\n", count, rounds);
  std::printf("  view built and first drawn: %.2f ms\n", built);
  std::printf("  first key to list repainted: %.2f ms\n", median(first));
  std::printf("  second key to list repainted: %.2f ms\n", median(second));
  std::printf("  reset to list repainted: %.2f ms\n", median(reset));
  return 0;
}
