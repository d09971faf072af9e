// Costs of the software canvas operations a frame is made of.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/software/canvas/software_canvas.h"
#include "platform/software/canvas/software_font.h"

namespace {

// Fonts and canvas are made before the loop, so only the four drawText calls are timed; nothing
// clears the canvas, so later passes draw over the same text.
void BM_SoftwareHudText(benchmark::State& state) {
  auto arial = createSoftwareFont("Arial", 16);
  auto verdana = createSoftwareFont("Verdana", 30);
  SoftwareCanvas c(288, 576);
  for (auto _ : state) {
    c.drawText(*arial, "Score: 0012340", HalfOpenRect{30, 546, 288, 573}, rgb(200, 255, 200),
               DT_LEFT);
    c.drawText(*arial, "Level: 12", HalfOpenRect{0, 546, 258, 573}, rgb(200, 255, 200), DT_RIGHT);
    c.drawText(*arial, "Click, drag, and release to\nfire the ball like a slingshot.",
               HalfOpenRect{0, 340, 288, 407}, rgb(200, 200, 255), DT_CENTER);
    c.drawText(*verdana, "PAUSED", HalfOpenRect{0, 240, 288, 307}, rgb(200, 200, 255), DT_CENTER);
    benchmark::DoNotOptimize(c.pixels());
  }
}
BENCHMARK(BM_SoftwareHudText);

void BM_SoftwareLines(benchmark::State& state) {
  SoftwareCanvas c(288, 576);
  Pen pen(rgb(255, 255, 0));
  c.selectPen(&pen);
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      // Endpoints spread over the canvas and partly past it: i = 22 ends at x = 286 + 40 = 326,
      // beyond the 288 width, and i = 0 ends at y = -20, so lines leaving the canvas are timed
      // too.
      c.moveTo(i % 288, (i * 7) % 576);
      c.lineTo((i * 13) % 288 + 40, (i * 3) % 576 - 20);
    }
    benchmark::DoNotOptimize(c.pixels());
  }
  // Must match the inner loop's 200 lines, so that the items rate reads as lines per second.
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_SoftwareLines);

void BM_SoftwareFullBackgroundAndCopy(benchmark::State& state) {
  std::vector<std::uint32_t> art(288 * 576, 0x00203040);
  // The view only points into art, which must stay alive and unresized while it is drawn.
  ImageView view{art.data(), 288, 576};
  SoftwareCanvas back(288, 576), window(288, 576);
  for (auto _ : state) {
    // Source and target are the same size, so each pass moves 288 * 576 = 165888 pixels twice,
    // unscaled.
    back.drawImage(view, HalfOpenRect{0, 0, 288, 576}, HalfOpenRect{0, 0, 288, 576});
    back.copyRect(window, HalfOpenRect{0, 0, 288, 576});
    benchmark::DoNotOptimize(window.pixels());
  }
}
BENCHMARK(BM_SoftwareFullBackgroundAndCopy);

}  // namespace
