#pragma once

#include <memory>

namespace quorvel::ui {
class Element;
class Button;
class Image;
class Label;
class TextField;
}  // namespace quorvel::ui

namespace quorvel {

// What features keep of the elements they built: a reference they forget in their close hook and reset.
using ElementRef = std::shared_ptr<ui::Element>;
using ButtonRef = std::shared_ptr<ui::Button>;
using ImageRef = std::shared_ptr<ui::Image>;
using LabelRef = std::shared_ptr<ui::Label>;
using TextFieldRef = std::shared_ptr<ui::TextField>;

}  // namespace quorvel
