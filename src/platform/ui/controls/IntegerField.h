#pragma once

#include <functional>
#include <string>

#include "platform/ui/controls/TextField.h"

namespace quorvel::ui {

// A text field for a whole number: typing keeps digits and minus signs, the number keyboard comes up, and
// when the field loses focus its text becomes the number it reads as (text that does not read as a 32-bit
// integer reads as 0). Style classes "text-field integer-field".
class IntegerField : public TextField {
public:
    explicit IntegerField(std::string label = {}, int value = 0);
    std::string_view TypeName() const override { return "IntegerField"; }

    int IntValue() const;
    void SetIntValue(int value);
    void SetIntValueWithoutNotify(int value);
    // Called when a change of the text changes the number it reads as.
    void SetIntValueChanged(std::function<void(int value)> changed) { intChanged_ = std::move(changed); }

protected:
    std::string FilterInput(std::string_view utf8) const override;
    void OnValueChanged(const std::string& previous, bool notify) override;

private:
    std::function<void(int)> intChanged_;
};

}  // namespace quorvel::ui
