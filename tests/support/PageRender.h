#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextEngine.h"
#include "support/HeadlessApp.h"

namespace quorvel {

class GlSceneRenderer;
class HeadlessGlContext;
namespace ui {
class Element;
class Panel;
}  // namespace ui

// A screen snapshots are taken on, in a language.
struct Screen {
    const char* language;
    int width;
    int height;
};
// Each language at a desktop and a phone screen.
inline constexpr Screen Screens[] = {{"en", 1280, 720}, {"fr", 1280, 720}, {"en", 2400, 1080}, {"fr", 2400, 1080}};
// "en_1280x720": the screen as a test name.
std::string ScreenName(const Screen& screen);
constexpr bool French(const Screen& screen) {
    return screen.language[0] == 'f';
}
// A click on the element, as a tap ends; and on the button of that text inside `within` (a test failure when
// there is none).
void Click(ui::Element& element);
void Press(ui::Element& within, const std::string& text);

// The application started on a screen of this size, in this language, with the bundled fonts, drawn the way the
// desktop runtime draws it: for screenshots that people look at. With `scene` the world's scene is drawn under
// the page. Our pack of the language is mounted, as after its installation.
class PageRender {
public:
    PageRender(const char* language, int width, int height, bool scene = false);
    ~PageRender();

    MobileApp& App() { return headless_.App(); }
    HeadlessApp& Headless() { return headless_; }
    ui::Panel& Panel() { return *headless_.App().panel; }
    // One frame, then the panel laid out.
    void Settle();
    // Draws the panel and saves it as build/<preset>/artifacts/<name>-<language>-<width>x<height>.png, so that
    // the languages of one screen keep their own files; fails the test for each text a person would see broken
    // or cut off (TextFaults) and each scroller they could not see (ScrollerFaults).
    Snapshot Save(const std::string& name);
    // Two frames settled, the texts shown (ExpectOnScreen), then saved.
    void Shot(const std::string& name, const std::vector<std::string>& texts);

    // Where a displayed label with this text is drawn, in panel coordinates; empty when none shows it.
    static std::vector<ui::Rect> PlacesOf(ui::Element& root, const std::string& text);
    // Each text is shown by a label that lies within the screen (a test failure names the first that is not).
    void ExpectOnScreen(const std::vector<std::string>& texts);

private:
    HeadlessGlContext& context_;
    ui::TextEngine text_;
    Renderer renderer_;
    std::string language_;
    int width_;
    int height_;
    HeadlessApp headless_;
    // Drawn from the app's scene, so it goes before the app.
    std::unique_ptr<GlSceneRenderer> scene_;
};

}  // namespace quorvel
