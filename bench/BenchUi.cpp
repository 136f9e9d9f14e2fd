// Cost of the interface per frame on a screen of the game's size: laying out, finding the element
// under a finger, and building the pictures handed to the renderer (texts cached after the first frame).

#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace {

// A canvas of `panels` panels, each with a background, a filled bar, a label and a button.
void buildScreen(engine::World& world, int panels) {
    engine::GameObject* canvas = world.createObject("Canvas");
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<engine::Canvas>();
    for (int i = 0; i < panels; ++i) {
        // Each pass makes four objects: the panel and three children under it, the bar, the label
        // and the button.
        engine::GameObject* panel = world.createObject("Panel", canvas);
        auto* r = panel->addComponent<engine::RectTransform>();
        // The panels split the canvas height into equal bands, panel 0 at y 0. With 40 panels,
        // panel 3 has anchors from 3/40 = 0.075 to 4/40 = 0.1. The casts matter: integer division
        // would give 0 for every lower edge.
        r->anchorMin = {0.1f, static_cast<float>(i) / static_cast<float>(panels)};
        r->anchorMax = {0.9f, static_cast<float>(i + 1) / static_cast<float>(panels)};
        r->sizeDelta = {0, -4};
        panel->addComponent<engine::Image>();
        engine::GameObject* bar = world.createObject("Bar", panel);
        bar->addComponent<engine::RectTransform>()->stretchToParent();
        auto* fill = bar->addComponent<engine::Image>();
        fill->type = engine::Image::Type::Filled;
        fill->setFillAmount(0.5f);
        engine::GameObject* label = world.createObject("Label", panel);
        label->addComponent<engine::RectTransform>()->stretchToParent();
        // Each label has its own number in it, so no two panels share the same text.
        label->addComponent<engine::Text>()->setText("Item " + std::to_string(i));
        engine::GameObject* button = world.createObject("Button", panel);
        auto* br = button->addComponent<engine::RectTransform>();
        // Both anchors are the same point, halfway up the panel's right edge, where the panel's
        // own anchors span a band.
        br->anchorMin = br->anchorMax = {1.0f, 0.5f};
        br->sizeDelta = {80, 40};
        button->addComponent<engine::Image>();
        button->addComponent<engine::Button>();
    }
}

void BM_UiLayout(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Host host;
    engine::World& world = host.world();
    engine::UiSystem& ui = host.addInterface();
    // The screen is built before the loop, so creating objects and components is not part of the
    // measured time.
    buildScreen(world, static_cast<int>(state.range(0)));
    for (auto _ : state)
        ui.layout();
    state.SetLabel(std::to_string(state.range(0) * 5) + " rectangles laid out");
}
// Arg(40) is what state.range(0) returns, so the screen has 40 panels.
BENCHMARK(BM_UiLayout)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Host host;
    engine::World& world = host.world();
    engine::UiSystem& ui = host.addInterface();
    buildScreen(world, static_cast<int>(state.range(0)));
    // Laid out once here, so the loop times the search against finished rectangles and not the
    // layout.
    ui.layout();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.raycast({540.0f, 10.0f}));  // the lowest panel: the last found
    state.SetLabel("press on " + std::to_string(state.range(0) * 5) + " rectangles");
}
BENCHMARK(BM_UiRaycast)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_UiPictures(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Host host;
    engine::World& world = host.world();
    engine::UiSystem& ui = host.addInterface();
    buildScreen(world, static_cast<int>(state.range(0)));
    // Declared after the host, so it is destroyed first. The same painter serves the whole loop,
    // which is what lets it keep its texts from one build to the next.
    engine::UiPainter painter;
    painter.build(ui);  // renders the text lines once
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.build(ui));
    state.SetLabel("pictures of " + std::to_string(state.range(0) * 5) + " rectangles");
}
BENCHMARK(BM_UiPictures)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
