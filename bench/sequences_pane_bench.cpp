// How quickly the Sequences pane comes up over ten thousand sequences, and
// how quickly it shows one more, offscreen. Not a test: it prints figures.
//   QT_QPA_PLATFORM=offscreen build/bench/sequences_pane_bench [count]

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListView>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <tavelin/lib.hpp>

#include "controllers/settings/SequencesPaneModel.hpp"
#include "bench/paints.hpp"
#include "fakes/FakeDialogs.hpp"
#include "fakes/FakeFolderWatch.hpp"
#include "fakes/ManualClock.hpp"
#include "platform/linux/posix/PosixFiles.hpp"
#include "runtime/Core.hpp"
#include "temp_dir.hpp"
#include "ui/House.hpp"
#include "ui/HouseStyle.hpp"
#include "ui/settings/BindingList.hpp"
#include "ui/settings/SequencesPane.hpp"

using namespace tavelin;
using namespace tavelin::app;
using tavelin::bench::Paints;
using tavelin::bench::median;
using tavelin::bench::paintedAfter;

namespace {

// Keys of four letters: none begins another.
std::string keysFor(int n) {
  // The number is written in base 26 with 'a' as zero, most significant letter first, over four
  // letters. For example, 27 gives "aabb", because 27 % 26 = 1 and 27 / 26 = 1. The fixed length
  // means no key begins another, and the keys stay distinct for 0 to 456,975.
  std::string keys(4, 'a');
  for (int i = 3; i >= 0; --i, n /= 26) keys[static_cast<std::size_t>(i)] = static_cast<char>('a' + n % 26);
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  House::registerFonts();
  QApplication::setStyle(new HouseStyle);
  // The first argument sets how many sequences there are; without one there are 10,000.
  const int count = argc > 1 ? std::stoi(argv[1]) : 10000;
  // An odd count, so the median is the middle round: the fourth of seven.
  constexpr int rounds = 7;

  tavelin::testing::TempDir folder;
  const auto path = folder / "config.json";
  Settings settings = default_settings();
  settings.sequences.clear();
  for (int i = 0; i < count; ++i) {
    settings.sequences.push_back({new_identifier(), keysFor(i), "Sequence number " + std::to_string(i),
                                  {KeyAction::Command{"echo " + std::to_string(i)}}});
  }
  // The configuration is on disk before the core starts, so the core opens it with `count`
  // sequences.
  std::ofstream(path) << settings_to_json(settings);

  app::testing::ManualClock clock;
  app::testing::FakeFolderWatch folders;
  app::testing::FakeDialogs dialogs;
  PosixFiles files;
  const auto core = Core::start({.main = clock, .folders = folders, .dialogs = dialogs, .files = files,
                                 .path = path.string()})
                        .value();

  std::vector<double> firstShow, hover, store, redraw;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    // A fresh pane each round, with the timer already running, so the first show includes building
    // the model and its rows.
    SequencesPane pane(SequencesPaneModel::make({*core, clock, dialogs, {}}), dialogs, {});
    Paints paints;
    // Rows are painted on the view's viewport, so that is where paints are counted. Waiting for
    // the count to pass 0 ends at the first paint.
    pane.list().view().viewport()->installEventFilter(&paints);
    pane.resize(600, 500);
    pane.show();
    paintedAfter(paints, 0);
    firstShow.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

    // The pointer entering a row: the model rebuilds its rows, the view
    // repaints two.
    timer.restart();
    const int beforeHover = paints.count;
    // Row round + 1 is rows 1 to 7 over the rounds. at() throws if the pane holds fewer rows.
    pane.model().hover(pane.model().state().value().rows.at(static_cast<std::size_t>(round + 1)).id);
    paintedAfter(paints, beforeHover);
    hover.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

    timer.restart();
    // "zz" plus a per-round key, such as "zzaaaa" in round 0. While the count is below 17,576
    // every stored key begins with 'a', so none clashes.
    const auto saved = core->store().upsert_sequence(
        {new_identifier(), "zz" + keysFor(round), "One more", {KeyAction::Command{"true"}}});
    if (!saved) {
      // A refused save ends the run with status 1, and no figures are printed.
      std::fprintf(stderr, "the store refused: %s\n", saved.error().message.c_str());
      return 1;
    }
    // Only the store's save is timed here; adopting it into the core and the redraw are timed
    // apart.
    store.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    timer.restart();
    const int before = paints.count;
    // Adoption reaches the open pane, which redraws its list; the measurement ends at the next
    // paint.
    core->adopt(*saved);
    paintedAfter(paints, before);
    redraw.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::printf("%d sequences, median of %d rounds:\n", count, rounds);
  std::printf("  first show of the Sequences pane (model, rows, first paint): %.1f ms\n", median(firstShow));
  std::printf("  the pointer entering a row, to repainted: %.1f ms\n", median(hover));
  std::printf("  one sequence added: the store's save %.1f ms, then adopt to redrawn list %.1f ms\n", median(store),
              median(redraw));
  return 0;
}
