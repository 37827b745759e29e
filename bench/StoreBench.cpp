/*
 * Times the SQLite preferences store: saves with nothing changed, saves after one changed key, a
 * thousand such pairs per iteration, and a plain read. Each benchmark function builds its own
 * BenchStore, so the setup writes stay outside the timed loop and the directory goes away
 * afterwards.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/SqlitePreferencesStore.h"

using namespace quillon::platform;
namespace fs = std::filesystem;

namespace {

// A store in a fresh directory with a few hundred keys, as a played game would have.
struct BenchStore {
    fs::path dir;
    std::unique_ptr<SqlitePreferencesStore> store;

    BenchStore() {
        dir = fs::temp_directory_path() / ("quillon-store-bench-" + std::to_string(::getpid()));
        // The name holds only the process id, so an earlier store in this process or a leftover
        // directory could share it.
        fs::remove_all(dir);
        store = SqlitePreferencesStore::OpenInDataDir(dir);
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(64, 'x'));
        store->SetInt("counter", 0);
        // Flushes the setup keys, so the first timed save does not carry them.
        store->Save();
    }
    ~BenchStore() {
        // The store must let go of its files before their directory is deleted.
        store.reset();
        fs::remove_all(dir);
    }
};

void BM_SaveWithoutChanges(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) bench.store->Save();
}
BENCHMARK(BM_SaveWithoutChanges);

void BM_SaveOneChangedKey(benchmark::State& state) {
    BenchStore bench;
    int value = 0;
    for (auto _ : state) {
        // The value rises from the stored 0, so each save has a real change to write.
        bench.store->SetInt("counter", ++value);
        bench.store->Save();
    }
}
BENCHMARK(BM_SaveOneChangedKey)->Unit(benchmark::kMicrosecond);

void BM_ThousandSetAndSavePairs(benchmark::State& state) {
    BenchStore bench;
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            bench.store->SetInt("counter", ++value);
            bench.store->Save();
        }
    }
}
BENCHMARK(BM_ThousandSetAndSavePairs)->Unit(benchmark::kMillisecond);

void BM_GetInt(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.store->GetInt("counter", -1));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
