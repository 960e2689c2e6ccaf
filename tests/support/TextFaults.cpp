#include "support/TextFaults.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextContent.h"

namespace quorvel {
namespace {

// Layout rounds to fractions of a pixel; a text this close to an edge still fits.
constexpr float Slack = 1;
constexpr std::string_view CutToFit = "cut-to-fit";

// A rectangle that hides what lies outside it, along the axes it is checked on.
struct Clip {
    ui::Rect rect;
    bool x = true;
    bool y = true;
    std::string owner;
};

std::string Describe(const ui::Element& element) {
    std::string text(element.TypeName());
    if (!element.Name().empty()) text += "#" + element.Name();
    for (const ui::Atom& name : element.Classes()) text += "." + std::string(name.Text());
    return text;
}

// The code point that starts at `at`, and the one that ends just before it.
std::uint32_t CodePointAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    std::uint32_t point = lead & (0x3F >> extra);
    for (int i = 1; i <= extra && at + static_cast<std::size_t>(i) < text.size(); ++i) {
        point = (point << 6) | (byte(at + static_cast<std::size_t>(i)) & 0x3F);
    }
    return point;
}

std::uint32_t CodePointBefore(std::string_view text, std::size_t at) {
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    return CodePointAt(text, start);
}

// Letters and digits of the languages we show; punctuation and symbols end a word.
bool InWord(std::uint32_t point) {
    if (point < 0x80) return (point >= '0' && point <= '9') || ((point | 0x20) >= 'a' && (point | 0x20) <= 'z');
    return point >= 0xC0 && point != 0xD7 && point != 0xF7 && (point < 0x2000 || point > 0x2BFF);
}

// Narrows the span [start, start + length) to the part inside [low, low + size).
void Crop(float& start, float& length, float low, float size) {
    const float end = std::min(start + length, low + size);
    start = std::max(start, low);
    length = end - start;
}

class Checker {
public:
    Checker(ui::Panel& panel, std::vector<std::string>& faults) : text_(*panel.Text()), faults_(faults) {
        const ui::Vec2 size = panel.Size();
        clips_.push_back({{0, 0, size.x, size.y}, true, true, "the screen"});
    }

    void Visit(ui::Element& element) {
        if (!element.IsDisplayed() || element.Computed().visual.opacity <= 0) return;
        if (auto* label = dynamic_cast<ui::Label*>(&element); label && element.IsVisible()) Check(*label);
        const std::size_t depth = clips_.size();
        if (element.Computed().visual.overflow == ui::Overflow::Hidden) clips_.push_back(ClipOf(element));
        for (const auto& child : element.Children()) Visit(*child);
        clips_.resize(depth);
    }

private:
    static Clip ClipOf(ui::Element& element) {
        Clip clip{element.WorldBound(), true, true, Describe(element)};
        // A scroll view's viewport hides what is scrolled away: along the axes it scrolls, that is no fault.
        if (auto* scroll = dynamic_cast<ui::ScrollView*>(element.Parent()); scroll && &scroll->Viewport() == &element) {
            clip.x = scroll->Mode() == ui::ScrollViewMode::Vertical;
            clip.y = scroll->Mode() == ui::ScrollViewMode::Horizontal;
        }
        return clip;
    }

    void Check(ui::Label& label) {
        if (label.Text().empty()) return;
        const ui::ComputedStyle& style = label.Computed();
        const ui::Rect content = label.ContentRect();
        const auto layout =
            text_.Layout(label.Text(), ui::TextStyleFor(style, label.RichText()), {content.width, content.height});
        if (layout->lines.empty()) return;

        float left = layout->lines.front().left, right = left, top = layout->lines.front().top, bottom = top;
        for (const ui::TextLine& line : layout->lines) {
            left = std::min(left, line.left);
            right = std::max(right, line.left + line.width);
            top = std::min(top, line.top);
            bottom = std::max(bottom, line.top + line.height);
        }
        const ui::Vec2 origin = label.LocalToWorld({content.x, content.y});
        const ui::Rect drawn{origin.x + left, origin.y + top, right - left, bottom - top};

        std::vector<Clip> clips = clips_;
        if (style.visual.overflow == ui::Overflow::Hidden ||
            style.visual.textOverflow == ui::TextOverflowMode::Ellipsis) {
            const ui::Vec2 corner = label.LocalToWorld({content.x, content.y});
            clips.push_back({{corner.x, corner.y, content.width, content.height}, true, true, "its own box"});
        }
        // What a scroll view scrolls away along its axes is out of sight, not cut: only the rest is checked.
        ui::Rect shown = drawn;
        for (const Clip& clip : clips) {
            if (!clip.x) Crop(shown.x, shown.width, clip.rect.x, clip.rect.width);
            if (!clip.y) Crop(shown.y, shown.height, clip.rect.y, clip.rect.height);
        }
        const auto outside = [&](const Clip& clip) {
            return shown.width <= 0 || shown.height <= 0 || shown.x >= clip.rect.Right() ||
                   shown.Right() <= clip.rect.x || shown.y >= clip.rect.Bottom() || shown.Bottom() <= clip.rect.y;
        };
        // Scrolled or placed wholly out of sight: nobody sees it.
        if (std::ranges::any_of(clips, outside)) return;

        const std::string name = "\"" + label.Text() + "\" (" + Describe(label) + ")";
        // A line the layout keeps to one row by design says so with the class "cut-to-fit".
        if (layout->truncated && !label.HasClass(CutToFit)) faults_.push_back(name + " is cut with an ellipsis");
        // Text measured in one box and drawn in another spills over what stands next to it; into its own
        // padding it may go.
        const ui::Rect box = label.WorldBound();
        if (drawn.x < box.x - Slack || drawn.Right() > box.Right() + Slack || drawn.y < box.y - Slack ||
            drawn.Bottom() > box.Bottom() + Slack) {
            faults_.push_back(name + " does not fit its box");
        }
        for (const Clip& clip : clips) {
            const bool cutX = clip.x && (shown.x < clip.rect.x - Slack || shown.Right() > clip.rect.Right() + Slack);
            const bool cutY = clip.y && (shown.y < clip.rect.y - Slack || shown.Bottom() > clip.rect.Bottom() + Slack);
            if (cutX || cutY) faults_.push_back(name + " is cut off by " + clip.owner);
        }
        const std::string_view text = layout->text;
        for (std::size_t i = 1; i < layout->lines.size(); ++i) {
            const std::size_t at = layout->lines[i].textBegin;
            if (at == 0 || at >= text.size()) continue;
            if (InWord(CodePointBefore(text, at)) && InWord(CodePointAt(text, at))) {
                faults_.push_back(
                    name + " breaks a word: \"" +
                    std::string(text.substr(layout->lines[i - 1].textBegin, at - layout->lines[i - 1].textBegin)) +
                    "\" / \"" + std::string(text.substr(at, layout->lines[i].textEnd - at)) + "\"");
            }
        }
    }

    ui::TextEngine& text_;
    std::vector<std::string>& faults_;
    std::vector<Clip> clips_;
};

}  // namespace

std::vector<std::string> TextFaults(ui::Panel& panel) {
    std::vector<std::string> faults;
    if (!panel.Text()) return faults;
    Checker(panel, faults).Visit(panel.Root());
    return faults;
}

}  // namespace quorvel
