// What a seek costs in the preview at 1280 × 720: DemoController::Seek to a time (stepping the
// 60 fps grid from 0 without drawing), then the frame there, to glFinish. One state per time,
// from the start to the end of the show; later times step more frames. Needs no display
// (offscreen surface): ./pindle_bench_seek from the build folder.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include "builtshow.h"

namespace {

void BM_Seek(benchmark::State& state) {
    DemoController* controller = BuiltShow(1280, 720);
    const float time = static_cast<float>(state.range(0));
    for (auto _ : state) {
        const float dt = controller->Seek(time, 60);
        controller->Update(time, dt);
        controller->Draw(time, dt);
        glFinish();
    }
    state.SetLabel("to " + std::to_string(state.range(0)) + " s");
}
BENCHMARK(BM_Seek)->DenseRange(0, 340, 20)->Arg(359)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
