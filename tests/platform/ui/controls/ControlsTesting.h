#pragma once

#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"

namespace quorvel::ui::testing {

// A 1280 x 720 panel at scale 1 with the fixed-metrics font (16 px text: 8 px per character, lines 19.2 px)
// on a manual clock, with pointer helpers in panel coordinates.
class ControlsPanel {
public:
    ControlsPanel() : panel({1280, 720}) { panel.SetTextEngine(&text); }

    Element& Root() { return panel.Root(); }
    // Advances the clock and brings scheduled callbacks, style and layout up to date.
    void Step(double seconds = 0) {
        now += seconds;
        panel.Update(now);
    }
    void Down(Vec2 at, int pointer = 1) { panel.PointerDown(Input(at, pointer)); }
    void Move(Vec2 at, int pointer = 1) { panel.PointerMove(Input(at, pointer)); }
    void Up(Vec2 at, int pointer = 1) { panel.PointerUp(Input(at, pointer)); }
    void Cancel(Vec2 at, int pointer = 1) { panel.PointerCancel(Input(at, pointer)); }
    void Tap(Vec2 at, int pointer = 1) {
        Down(at, pointer);
        Up(at, pointer);
    }
    static Vec2 Center(const Element& e) {
        Rect r = e.WorldBound();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Tap(const Element& e) { Tap(Center(e)); }

    TextEngine text{TextEngine::FontMode::FixedMetrics};
    Panel panel;
    double now = 0;

private:
    PointerInput Input(Vec2 at, int pointer) const { return {pointer, 0, panel.PanelToScreen(at), now}; }
};

}  // namespace quorvel::ui::testing
