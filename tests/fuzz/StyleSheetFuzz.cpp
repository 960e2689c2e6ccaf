// Fuzz target: style sheets, selectors and inline styles on arbitrary text, then the cascade and layout of a
// small tree styled by them. Up to the first NUL byte the input is a style sheet; after it come inline
// declarations "property: value" separated by ";", set on one element of the tree. Nothing may throw.
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Selector.h"
#include "platform/ui/StyleSheet.h"

namespace {

class Button final : public quorvel::ui::Element {
public:
    std::string_view TypeName() const override { return "Button"; }
};

// window.window#main > (Button.primary#ok > Element, Element.note disabled)
struct Tree {
    quorvel::ui::Panel panel;
    quorvel::ui::Element* window = nullptr;
    quorvel::ui::Element* button = nullptr;
    quorvel::ui::Element* note = nullptr;

    Tree() {
        window = &panel.Root().Create<quorvel::ui::Element>();
        window->SetName("main");
        window->AddClass("window");
        button = &window->Create<Button>();
        button->SetName("ok");
        button->AddClass("primary");
        button->Create<quorvel::ui::Element>();
        note = &window->Create<quorvel::ui::Element>();
        note->AddClass("note");
        note->SetEnabled(false);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Style sheets are resources of a pack, a few KiB each; the largest we make is far below this.
    return quorvel::fuzz::Setup(argc, argv, 1024 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel::ui;
    static Tree tree;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string_view css = input.substr(0, split);
    std::string_view inline_ = input.substr(std::min(split + 1, input.size()));

    const auto sheet = StyleSheet::Parse(css, "fuzz");
    for (const auto& rule : sheet->Rules()) {
        for (const auto& selector : rule.selectors) {
            (void)selector.Matches(*tree.button);
            (void)selector.Matches(*tree.note);
        }
    }
    (void)Selector::Parse(css);

    tree.button->Style().ClearAll();
    while (!inline_.empty()) {
        const std::size_t end = std::min(inline_.find(';'), inline_.size());
        const std::string_view declaration = inline_.substr(0, end);
        const std::size_t colon = declaration.find(':');
        if (colon != std::string_view::npos) {
            (void)tree.button->Style().Set(declaration.substr(0, colon), declaration.substr(colon + 1));
        }
        inline_.remove_prefix(std::min(end + 1, inline_.size()));
    }
    tree.panel.Root().AddStyleSheet(sheet);
    tree.panel.Update(0);
    tree.panel.Root().RemoveStyleSheet(sheet.get());
    return 0;
}
