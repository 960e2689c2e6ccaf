#pragma once

#include <functional>
#include <string>

#include "platform/ui/Element.h"

namespace quorvel::ui {

class Toggle;

// A titled section that opens and closes; its children go into Content(), shown only while open.
// Open shows as :checked on the foldout. Structure and style classes: "foldout" > "foldout-toggle" (a toggle
// holding the title), "foldout-content".
class Foldout : public Element {
public:
    explicit Foldout(std::string title = {}, bool open = true);
    std::string_view TypeName() const override { return "Foldout"; }

    bool Value() const;
    void SetValue(bool open);
    void SetValueWithoutNotify(bool open);
    void SetValueChanged(std::function<void(bool open)> changed) { changed_ = std::move(changed); }

    const std::string& Title() const;
    void SetTitle(std::string title);
    Toggle& Header() const { return *toggle_; }
    Element& Content() const { return *content_; }

private:
    void Show(bool open);

    Toggle* toggle_ = nullptr;
    Element* content_ = nullptr;
    std::function<void(bool)> changed_;
};

}  // namespace quorvel::ui
