/*
 * Times the round trip of one filled save record twice, once through bytes in memory and once
 * through a file in a new temporary folder. Both benchmarks report a size as file_bytes, so the
 * gap between their times shows what going through the file adds.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "state/vesper_save_record.h"

namespace {

VesperRoraSaving Filled() {
    VesperRoraSaving r;
    r._ThisLvl = 62;
    for (std::size_t i = 0; i < VesperRoraSaving::kScenes; ++i) {
        r._LevelCoordsX[i] = static_cast<float>(i) * 1.5f;
        r._HeroWasHere[i] = i % 3 == 0;
    }
    r._UsedEvents[11] = true;
    return r;
}

// Encode plus decode of the record in memory.
void BM_SaveRecordCodec(benchmark::State& state) {
    const auto r = Filled();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = r.Serialize();
        auto back = VesperRoraSaving::Deserialize(bytes);
        benchmark::DoNotOptimize(back);
        // The size is copied out because bytes ends with each iteration.
        size = bytes.size();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SaveRecordCodec)->Unit(benchmark::kMicrosecond);

// The game's save and load: atomic write (flushed to disk) plus read of the file.
void BM_SaveFileWriteRead(benchmark::State& state) {
    const auto r = Filled();
    std::string dir = (std::filesystem::temp_directory_path() / "vesper-bench-XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X's in place, so the path below can only
    // be built once this has succeeded.
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = dir + "/VesperData.dat";
    for (auto _ : state) {
        r.WriteFile(path);
        auto back = VesperRoraSaving::ReadFile(path);
        benchmark::DoNotOptimize(back);
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFileWriteRead)->Unit(benchmark::kMicrosecond);

}  // namespace
