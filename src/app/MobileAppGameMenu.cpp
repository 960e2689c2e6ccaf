// The game menu: the main windows and the way out of the world, opened from the hotbar's menu button.
#include <boost/asio/awaitable.hpp>

#include <string>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "app/Settings.h"
#include "combat/Equipment.h"
#include "combat/SkillWindow.h"
#include "content/Encyclopedia.h"
#include "economy/Deliveries.h"
#include "economy/Miniland.h"
#include "group/Arena.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "play/QuestLog.h"
#include "play/StatusHud.h"
#include "social/Community.h"
#include "social/Friends.h"

namespace quorvel {

namespace {

constexpr float MenuWidth = 530;

}  // namespace

// Works on whichever game window is showing, not just the menu: with an overlay up, a press closes
// it and builds nothing, so it takes a second press to get the menu.
void MobileApp::ToggleGameMenu() {
    if (gameWindows->Overlay()) {
        gameWindows->Close();
        return;
    }
    const ElementRef body = gameWindows->OpenWindow(GameMenuPanel::Menu, "Menu", MenuWidth);
    // Without a window body there is nothing to fill, so the press ends here.
    if (!body) return;
    auto entries = MobileUi::VerticalScroll(ui::ScrollerVisibility::Auto);
    entries->AddClass("game-menu-entries");
    entries->Content().AddClass("game-menu-grid");
    // Holds the scroller by reference, so it may run only inside this function and only before the
    // scroller is moved into the body at the end.
    auto add = [&entries](std::string label, std::function<void()> action, std::string_view classes = "") {
        entries->Content().Add(MobileUi::Action(std::move(label), std::move(action), classes));
    };

    add("Inventory", [this] { OpenInventory(); });
    add("Equipment", [this] { equipment->OpenEquipment(Equipment::EquipmentTab::Character, 0); });
    add("Skills", [this] { skillWindow->OpenSkillWindow(); });
    // Decided once, while the menu is built; a change in the arena shows the next time the menu is
    // opened.
    if (arena->CanReopenFamilyArena()) {
        add(MobileLanguage::Text("Family Arena", "Arène familiale"), [this] { arena->OpenFamilyArenaLobby(); });
    }
    add("Quests", [this] { questLog->OpenQuestLog(); });
    add("Family", [this] { equipment->OpenEquipment(Equipment::EquipmentTab::Family, 0); });
    add("Friends", [this] { friends->OpenFriendsWindow(); });
    add(MobileLanguage::Text("Community", "Communauté"),
        [this] { community->OpenCommunity(Community::CommunityPage::Raids, 0); });
    add(MobileLanguage::Text("Bestiary", "Bestiaire"), [this] { encyclopedia->OpenEncyclopedia(); });
    std::string deliveriesLabel = MobileLanguage::Text("Deliveries", "Livraisons");
    // With three slots filled the entry reads "Deliveries (3)"; with none it stays plain.
    if (!deliveries->deliverySlots.empty()) {
        deliveriesLabel = Text::Format("{0} ({1})", deliveriesLabel, deliveries->deliverySlots.size());
    }
    add(std::move(deliveriesLabel), [this] { deliveries->OpenDeliveryWindow(); });
    add(MobileLanguage::Text("Miniland", "Minipays"), [this] { miniland->OpenMiniland(); });
    add("Settings", [this] { settings->OpenSettings(); });
    // The false keeps the server list from joining a sole channel by itself, which would send the
    // player straight back in.
    add("Leave world", [this] {
        gameWindows->Close();
        StartRun([this] { return OpenServerList(false); });
    }, "game-menu-leave");
    body->Add(std::move(entries));
}

// Outside the world, or with an empty text, the notice is dropped, not kept for later.
void MobileApp::ShowPlayerNotice(const std::string& message) {
    if (inWorld && !message.empty()) statusHud->ShowStatusNotice(message);
}

}  // namespace quorvel
