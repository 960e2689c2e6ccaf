#include "combat/MobileHotbar.h"

#include <string>
#include <utility>

#include "app/MobileUi.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {

MobileHotbar::MobileHotbar(ActivateSlot activateSlot, ChangeBank changeBank, OpenMenu openMenu)
    : root_(MobileUi::Element("mobile-hotbar")) {
    auto& slotRow = root_->Add(MobileUi::Element("mobile-hotbar-slots"));
    for (std::size_t i = 0; i < SlotCount; ++i) {
        slots_[i] = MobileUi::Action(
            "", [activateSlot, i] { activateSlot(static_cast<std::int32_t>(i)); }, "mobile-hotbar-slot");
        slotRow.Add(slots_[i]);
    }
    auto& bankRow = root_->Add(MobileUi::Element("mobile-hotbar-bank"));
    bankRow.Add(MobileUi::Action(
        "<", [changeBank] { changeBank(-1); }, "mobile-hotbar-bank-previous"));
    bankLabel_ = MobileUi::Text("", "mobile-hotbar-bank-label");
    bankRow.Add(bankLabel_);
    bankRow.Add(MobileUi::Action(
        ">", [changeBank] { changeBank(1); }, "mobile-hotbar-bank-next"));
    root_->Add(MobileUi::Action("", std::move(openMenu), "mobile-hotbar-menu"));
    SetBank(0);
}

void MobileHotbar::SetBank(std::int32_t bank) {
    bankLabel_->SetText(std::to_string(bank + 1) + "/" + std::to_string(BankCount));
}

}  // namespace quorvel
