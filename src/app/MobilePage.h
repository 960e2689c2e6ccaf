#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/Device.h"
#include "platform/ui/Geometry.h"

namespace quorvel::ui {
class Element;
class Label;
class StyleSheet;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

// The root page: it switches whole pages on the UI document's root, fits each page's surface to the screen's
// safe area, and keeps the one-line status notice whose English/French pair follows language switches.
class MobilePage {
public:
    static constexpr std::string_view StyleSheetPath = "Quorvel/Mobile";
    static constexpr std::string_view LandscapePath = "Quorvel/hero-background-cinematic-sunrise";

    MobilePage(ui::Element& root, const Device& device);
    // Takes its style sheet off the root, which may outlive the page.
    ~MobilePage();
    MobilePage(const MobilePage&) = delete;
    MobilePage& operator=(const MobilePage&) = delete;

    // The current page's "safe-area" container; none before the first page.
    std::shared_ptr<ui::Element> Surface;
    std::optional<std::pair<std::string, std::string>> LocalizedNotice;

    // Starts a new page, with the landscape art behind it or over the scene; returns its surface.
    ui::Element& Show(bool landscapeArt);
    // Shows a page built before (over the scene unless asked for the landscape art) with only the given children of
    // its surface, dropping what was opened over them (as a new page would) while the kept ones stay built. The
    // surface may be the current one or one that another page replaced.
    void ShowAgain(const std::shared_ptr<ui::Element>& surface, const std::vector<std::shared_ptr<ui::Element>>& kept,
                   bool landscapeArt = false);
    // A "notice" label, remembered as the status line, in a "notice-slot" added to the parent.
    std::shared_ptr<ui::Label> AddNotice(ui::Element& parent, const std::string& message = "",
                                         const std::optional<std::string>& french = std::nullopt);
    // The status line: a pair follows language switches, a single text stays as it is; an empty text hides it.
    void SetNotice(const std::string& message, const std::optional<std::string>& french = std::nullopt);
    void RefreshLanguage();
    void FitSafeArea();
    void RefreshSafeArea();
    ui::Rect Bounds() const;
    void AddFullscreenOverlay(std::shared_ptr<ui::Element> element);

    ui::Element& Root() const { return root_; }
    const std::shared_ptr<ui::Label>& Notice() const { return notice_; }

private:
    // Puts the surface alone on the root, with the landscape art behind it or over the scene.
    void Present(std::shared_ptr<ui::Element> surface, bool landscapeArt);

    ui::Element& root_;
    const Device& device_;
    std::shared_ptr<const ui::StyleSheet> sheet_;
    std::shared_ptr<ui::Label> notice_;
    std::shared_ptr<const ui::Texture> landscapeBackground_;
    PixelRect lastSafeArea_;
    PixelSize lastScreenSize_;
};

}  // namespace quorvel
