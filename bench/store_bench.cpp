// Opening, changing and reloading a configuration on disk, with and without
// the flushes that make a save survive a machine's crash.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <tavelin/core.hpp>

#include "store_files.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tavelin;

// With `count` at most the default number of sequences, the defaults come back unchanged, so 17
// measures them.
Settings with_sequences(std::size_t count) {
  Settings s = default_settings();
  if (count <= s.sequences.size()) return s;
  s.sequences.clear();
  for (std::size_t i = 0; i < count; ++i) {
    // Appended rather than "k" + number: GCC 12 at -O3 reports a memcpy
    // overlap inside operator+ that cannot happen (-Wrestrict).
    const std::string number = std::to_string(i);
    // The trailing "x" keeps one key from beginning another: "k1x" is no prefix of "k10x".
    std::string keys = "k";
    keys.append(number).append("x");
    s.sequences.push_back({new_identifier(), keys, std::string("Sequence ").append(number),
                           {KeyAction::Command{std::string("echo ").append(number)}}});
  }
  return s;
}

// A fresh directory from mkdtemp that is removed with its contents on destruction. The run aborts
// if none can be made.
struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "tavelin-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

Store prepared(const Folder& folder, std::size_t count) {
  const fs::path file = folder.path / "config.json";
  // The run aborts if the configuration cannot be written.
  if (!files::write(file, with_sequences(count))) std::abort();
  return std::move(*Store::open(file));
}

void BM_StoreOpen(benchmark::State& state) {
  Folder folder;
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  (void)prepared(folder, count);
  for (auto _ : state) {
    auto store = Store::open(folder.path / "config.json");
    benchmark::DoNotOptimize(store);
  }
}

void BM_StoreUpsertSequence(benchmark::State& state) {
  // The second argument turns the durable flushes on or off. They are turned back on at the end,
  // so benchmarks after this one save with flushes.
  files::set_durable_writes(state.range(1) != 0);
  Folder folder;
  Store store = prepared(folder, static_cast<std::size_t>(state.range(0)));
  KeySequence edited{"bench", "zz", "Edited", {KeyAction::Command{"true"}}};
  long n = 0;
  for (auto _ : state) {
    // The description changes on every pass, so each save carries a change.
    edited.description = "Edited " + std::to_string(++n);
    auto result = store.upsert_sequence(edited);
    if (!result) state.SkipWithError(result.error().message.c_str());
    benchmark::DoNotOptimize(result);
  }
  files::set_durable_writes(true);
}

void BM_StoreReload(benchmark::State& state) {
  Folder folder;
  Store store = prepared(folder, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // The file never changes between passes, so each reload reads the same configuration.
    auto result = store.reload();
    benchmark::DoNotOptimize(result);
  }
}

}  // namespace

BENCHMARK(BM_StoreOpen)->Arg(17)->Arg(10000)->Unit(benchmark::kMicrosecond);
// Each size is run with flushes (fsync 1) and without them (fsync 0).
BENCHMARK(BM_StoreUpsertSequence)
    ->ArgNames({"sequences", "fsync"})
    ->Args({17, 1})
    ->Args({17, 0})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreReload)->Arg(17)->Arg(10000)->Unit(benchmark::kMicrosecond);
