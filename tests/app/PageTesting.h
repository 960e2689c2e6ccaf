#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

// Looking at the app's current page and tapping it, for application tests.
namespace quorvel::pagetest {

// The page's status line as shown ("" when there is none).
inline std::string Notice(MobileApp& app) {
    const auto& notice = app.pages->Notice();
    return notice ? notice->Text() : "";
}

// The first element of this type with this text on the current page; fails the test when there is none.
template <class T = ui::Button>
T& Named(MobileApp& app, const std::string& text) {
    for (T* element : app.pages->Root().QueryAll<T>()) {
        if (element->Text() == text) return *element;
    }
    ADD_FAILURE() << "nothing shows " << text;
    throw std::runtime_error("nothing shows " + text);
}

// The texts of the elements of this type with this class, in tree order.
template <class T = ui::Button>
std::vector<std::string> Texts(MobileApp& app, const std::string& className) {
    std::vector<std::string> texts;
    for (T* element : app.pages->Root().QueryAll<T>({}, className)) texts.push_back(element->Text());
    return texts;
}

// A tap's click, as the panel delivers it.
inline void Click(ui::Element& element) {
    ui::ClickEvent click;
    element.SendEvent(click);
}

}  // namespace quorvel::pagetest
