// Laying texts out as the renderer does every frame: 100 labels of a few words,
// wrapped and auto-sized into boxes too small for them at their largest size (the
// worst case: every one bisects its size).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace {

constexpr int kTexts = 100;

engine::FontMetrics dejaVuLike() {
    engine::FontMetrics font;
    font.pixelSize = 64;
    font.lineHeight = 75;
    for (std::size_t i = 0; i < font.advances.size(); ++i) {
        font.advances[i] = 28 + static_cast<int>(i % 17);
    }
    return font;
}

void BM_TextLayout100AutoSizedWrapped(benchmark::State& state) {
    engine::FontMetrics font = dejaVuLike();
    std::vector<std::string> texts;
    for (int i = 0; i < kTexts; ++i) {
        texts.push_back("Hand Start Level " + std::to_string(i * 37));
    }
    engine::TextFit fit{.autoSize = true, .minSize = 10, .maxSize = 60, .wrap = true};
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(engine::layOutText(font, text, 60, 64, fit, {220, 90}));
        }
    }
}
BENCHMARK(BM_TextLayout100AutoSizedWrapped)->Unit(benchmark::kMicrosecond);

}  // namespace
