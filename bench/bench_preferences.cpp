#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Platform/Preferences/PreferencesStore.h"

namespace fs = std::filesystem;

namespace {

// A store on the real disk in a throw-away folder, holding about as many keys as a played-through profile.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "maulgrim-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _dir = pattern;
        store = mg::PreferencesStore::Open(_dir / "prefs.db");
        for (int i = 0; i < 40; ++i)
            store->SetString("Reached" + std::to_string(i), "Yes");
        store->SetInt("FearWardCount", 3);
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    std::unique_ptr<mg::PreferencesStore> store;

private:
    fs::path _dir;
};

// Each write is a committed, synced transaction: what a chapter end or a settings toggle costs.
void SetIntCommitted(benchmark::State& state) {
    BenchStore bench;
    int value = 0;
    for (auto _ : state)
        bench.store->SetInt("FearWardCount", ++value);
}
BENCHMARK(SetIntCommitted);

void GetIntCached(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store->GetInt("FearWardCount"));
}
BENCHMARK(GetIntCached);

}  // namespace
