// Settings store speed: a save must not stall a frame, and reads must be free.
// Goals: flushing one changed key under 1 ms (with every commit synced to the
// disk); 10,000 reads from memory under 1 ms; no allocation when play sets a key
// for the first time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

// A store of the size a player's settings reach, holding ints, floats and texts.
void fill(engine::SettingsStore& store, int keys) {
    for (int i = 0; i < keys; ++i) {
        const std::string key = "setting." + std::to_string(i);
        if (i % 3 == 0) {
            store.setInt(key, i);
        } else if (i % 3 == 1) {
            store.setFloat(key, static_cast<float>(i) * 0.5f);
        } else {
            store.setString(key, "value " + std::to_string(i));
        }
    }
}

void BM_SettingsStoreFlushOneChangedKey(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "holster-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("could not make a temporary directory");
        return;
    }
    engine::Log log;
    {
        auto store = engine::SettingsStore::open(dir + "/settings.db", log);
        fill(*store, 200);
        store->flush();
        int value = 0;
        for (auto _ : state) {
            store->setInt("best.distance", ++value);
            if (!store->flush()) {
                state.SkipWithError("flush failed");
                break;
            }
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsStoreFlushOneChangedKey)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SettingsStoreTenThousandReads(benchmark::State& state) {
    engine::Log log;
    auto store = engine::SettingsStore::open(":memory:", log);
    fill(*store, 200);
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) {
        keys.push_back("setting." + std::to_string(i));
    }
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 10000; ++i) {
            sum += store->getInt(keys[static_cast<std::size_t>(i) % keys.size()], 1);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SettingsStoreTenThousandReads)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A level's first completion writes keys the saved file does not hold yet
// ("CurrentCharacter" and the like): 16 of them, each set and changed, on the
// player's file just opened (unflushed, so every iteration starts from the same file).
void BM_SettingsStoreNewKeysInPlay(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "holster-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("could not make a temporary directory");
        return;
    }
    const std::string path = dir + "/settings.db";
    engine::Log log;
    {
        auto store = engine::SettingsStore::open(path, log);
        fill(*store, 200);
        store->flush();
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 16; ++i) {
        keys.push_back("progress.first_completion." + std::to_string(i));
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = engine::SettingsStore::open(path, log);
        state.ResumeTiming();
        const std::size_t before = bench::allocationCount();
        for (const std::string& key : keys) {
            store->setInt(key, 1);
            store->setInt(key, 2);
        }
        allocations += bench::allocationCount() - before;
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["allocationsPerKey"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * keys.size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsStoreNewKeysInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
