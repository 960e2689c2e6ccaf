/*
 * Builds the interface's common elements: labels, buttons, input fields, scroll views, title bars
 * and whole windows, each with its style classes already set. The larger builders are put together
 * from the smaller ones, so a change to Text, Action or Element reaches windows and title bars
 * too. Window and Field attach their result to the parent they are given, while the others return
 * a loose element for the caller to add. Style sheets are loaded here as well and kept parsed
 * between uses.
 */
#include "app/MobileUi.h"

#include <map>
#include <utility>

#include "app/MobileLanguage.h"
#include "content/MobileContentAssets.h"
#include "platform/ui/Element.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"

namespace quorvel {

std::shared_ptr<ui::Label> MobileUi::Text(std::string text, std::string_view classes) {
    auto label = std::make_shared<ui::Label>(std::move(text));
    AddClasses(*label, classes);
    return label;
}

// For text that must appear exactly as written: markup in it isn't interpreted, and taps go
// through to the element behind.
std::shared_ptr<ui::Label> MobileUi::PlainText(std::string text, std::string_view classes) {
    auto label = Text(std::move(text), classes);
    label->SetRichText(false);
    label->SetPickingMode(ui::PickingMode::Ignore);
    return label;
}

std::shared_ptr<ui::Element> MobileUi::Element(std::string_view classes) {
    auto element = std::make_shared<ui::Element>();
    AddClasses(*element, classes);
    return element;
}

std::shared_ptr<ui::Button> MobileUi::Action(std::string text, std::function<void()> clicked,
                                             std::string_view classes) {
    auto button = std::make_shared<ui::Button>(std::move(text), std::move(clicked));
    AddClasses(*button, "button");
    AddClasses(*button, classes);
    return button;
}

// Returns the body, not the window: callers add their content to it, while the parent holds the
// window. The title bar gets no close handler here and so has no close button.
std::shared_ptr<ui::Element> MobileUi::Window(ui::Element& parent, std::string title, std::string_view extraClass) {
    auto window = Element("window");
    AddClasses(*window, extraClass);
    parent.Add(window);
    window->Add(BuildTitlebar(std::move(title)));
    auto scroll = VerticalScroll();
    scroll->AddClass("window-scroll");
    window->Add(scroll);
    auto body = Element("window-body");
    // The body goes into the scroll view's content element, the part that scrolls.
    scroll->Content().Add(body);
    return body;
}

std::shared_ptr<ui::ScrollView> MobileUi::VerticalScroll(ui::ScrollerVisibility visibility) {
    auto scroll = std::make_shared<ui::ScrollView>(ui::ScrollViewMode::Vertical);
    scroll->SetVerticalScrollerVisibility(visibility);
    scroll->SetHorizontalScrollerVisibility(ui::ScrollerVisibility::Hidden);
    return scroll;
}

// An empty close handler gives a bar without a close button; nativeFrame affects only the class
// and the background art.
std::shared_ptr<ui::Element> MobileUi::BuildTitlebar(std::string caption, std::function<void()> close,
                                                     bool nativeFrame) {
    auto titlebar = Element("titlebar");
    if (nativeFrame) {
        titlebar->AddClass("native-titlebar");
        titlebar->Style().SetBackgroundImage(nullptr);
    } else {
        // The handler is tested here and below before it is moved into the button.
        if (close) titlebar->AddClass("game-titlebar");
        if (auto art = MobileContentAssets::LoadTexture("Quorvel/game-window-titlebar-secondary")) {
            titlebar->Style().SetBackgroundImage(std::move(art));
        }
    }
    auto title = Text(std::move(caption), "window-title");
    title->SetRichText(false);
    title->SetPickingMode(ui::PickingMode::Ignore);
    titlebar->Add(std::move(title));
    if (!close) return titlebar;

    auto button = Action("×", std::move(close), "window-close");
    button->SetTooltip(MobileLanguage::Text("Close", "Fermer"));
    // The "×" stays as the caption only when the close art can't be loaded.
    if (auto art = MobileContentAssets::LoadTexture("Quorvel/Equipment/close")) {
        button->SetText("");
        button->Style().SetBackgroundImage(std::move(art));
    }
    titlebar->Add(std::move(button));
    return titlebar;
}

void MobileUi::AddClasses(ui::Element& element, std::string_view classes) {
    element.AddClass(classes);
}

// Returns null when the assets have no text for the path; callers must check.
std::shared_ptr<const ui::StyleSheet> MobileUi::LoadStyleSheet(std::string_view path) {
    auto text = MobileContentAssets::Load(path, AssetType::StyleSheet);
    if (!text) return nullptr;
    // Windows open and close all the time: a sheet is parsed again only when the assets give another text for it.
    // The text is held with its sheet, so the same address always means the same text.
    struct Parsed {
        std::shared_ptr<const std::string> text;
        std::shared_ptr<const ui::StyleSheet> sheet;
    };
    static std::map<std::string, Parsed, std::less<>> parsed;
    auto found = parsed.find(path);
    if (found == parsed.end()) found = parsed.emplace(std::string(path), Parsed{}).first;
    // Compares the pointers, not the characters, so the check is cheap. Text and sheet are
    // replaced together; a page still holding the previous sheet keeps it alive through its own
    // pointer.
    if (found->second.text != text) found->second = {text, ui::StyleSheet::Parse(*text, std::string(path))};
    return found->second.sheet;
}

// Adds the field to the parent and returns it. A secret field ignores the requested keyboard and
// uses the default one.
std::shared_ptr<ui::TextField> MobileUi::Field(ui::Element& parent, std::string label, std::string_view value,
                                               ui::KeyboardKind keyboard, bool secret) {
    // Read before the label is moved into the field. Only the exact label "Email" selects
    // EmailMaxLength; a translated or differently cased one gets FieldMaxLength.
    const bool email = label == "Email";
    auto field = std::make_shared<ui::TextField>(std::move(label), value);
    field->SetPassword(secret);
    field->SetKeyboardKind(secret ? ui::KeyboardKind::Default : keyboard);
    field->SetMaxLength(email ? EmailMaxLength : FieldMaxLength);
    field->AddClass("field");
    parent.Add(field);
    return field;
}

}  // namespace quorvel
