// The cost of one busy game frame: the whole scene redrawn, sixteen ships
// moving and firing, every shot and explosion pool in use.
#include "bench/busy_game.h"

#include <benchmark/benchmark.h>

static void BM_BusyGameFrame(benchmark::State& state)
{
    StartBusyGame();
    for (int i = 0; i < 200; i++)
        BusyFrame();
    for (auto _ : state)
        BusyFrame();
    state.SetItemsProcessed(state.iterations());
    StopBusyGame();
}
BENCHMARK(BM_BusyGameFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
