#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Keyboard.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel::ui {
class Button;
class Element;
class Label;
class ScrollView;
class StyleSheet;
class TextField;
}  // namespace quorvel::ui

namespace quorvel {

// The element factories every screen is built with. Classes are given as one string of names separated by
// single spaces; the look comes from the style sheets.
class MobileUi {
public:
    static constexpr std::size_t EmailMaxLength = 254;
    static constexpr std::size_t FieldMaxLength = 128;

    static std::shared_ptr<ui::Label> Text(std::string text, std::string_view classes);
    // Text that is shown as it stands (rich text off) and lets taps through to what is under it.
    static std::shared_ptr<ui::Label> PlainText(std::string text, std::string_view classes);
    static std::shared_ptr<ui::Element> Element(std::string_view classes);
    // A button whose classes are "button " followed by the given ones.
    static std::shared_ptr<ui::Button> Action(std::string text, std::function<void()> clicked,
                                              std::string_view classes = "");
    // A "window" (with the extra class when given) added to the parent: a titlebar without close button above a
    // vertical "window-scroll" holding the "window-body" that is returned.
    static std::shared_ptr<ui::Element> Window(ui::Element& parent, std::string title,
                                               std::string_view extraClass = "");
    // Vertical only: the horizontal scroller is always hidden.
    static std::shared_ptr<ui::ScrollView> VerticalScroll(
        ui::ScrollerVisibility visibility = ui::ScrollerVisibility::Auto);
    // A "titlebar" with its "window-title" caption and, with a close callback, a close button.
    static std::shared_ptr<ui::Element> BuildTitlebar(std::string caption, std::function<void()> close = nullptr,
                                                      bool nativeFrame = false);
    static void AddClasses(ui::Element& element, std::string_view classes);
    // The style sheet at that resource path; none when it is missing, so callers go on without it.
    static std::shared_ptr<const ui::StyleSheet> LoadStyleSheet(std::string_view path);
    // A labelled single-line text field with class "field", added to the parent.
    static std::shared_ptr<ui::TextField> Field(ui::Element& parent, std::string label, std::string_view value = "",
                                                ui::KeyboardKind keyboard = ui::KeyboardKind::Default,
                                                bool secret = false);
};

}  // namespace quorvel
