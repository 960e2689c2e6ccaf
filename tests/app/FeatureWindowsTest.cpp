/*
 * Drives windows through a headless app and checks what their overlay holds. One test walks a
 * table of cases, each opening a window from a prepared state and reading back its panel, title
 * and inline width. The other fills the workshop's state by hand and closes the window to see that
 * nothing is left over. Both enter the world and attach a HUD element as the game menu before any
 * window opens.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "combat/EquipmentWorkshop.h"
#include "content/MobileInventory.h"
#include "economy/Deliveries.h"
#include "economy/Miniland.h"
#include "group/Arena.h"
#include "platform/ui/Element.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// Windows of the features that open with their frame on a HUD page, their content following their packets.
TEST(FeatureWindows, OpenOnTheirPanelWithTheirTitleAndWidth) {
    // A case's `open` first puts the app in the needed state, then opens the window; `width` is in
    // pixels and is not looked at when the expected panel is None.
    struct Case {
        const char* name;
        std::function<void(MobileApp&)> open;
        GameMenuPanel panel;
        const char* title;  // "" when nothing opens
        float width;
    };
    const Case cases[] = {
        {"miniland", [](MobileApp& app) { app.miniland->OpenMiniland(); }, GameMenuPanel::Miniland, "Miniland", 518},
        {"named miniland",
         [](MobileApp& app) {
             app.miniland->minilandName = "Oak Hollow";
             app.miniland->OpenMiniland();
         },
         GameMenuPanel::Miniland, "Oak Hollow", 518},
        {"own miniland",
         [](MobileApp& app) {
             // Ownership wins over the name: with the same "Oak Hollow" set, the title becomes
             // "Map Design".
             app.miniland->minilandName = "Oak Hollow";
             app.miniland->minilandOwner = true;
             app.miniland->OpenMiniland();
         },
         GameMenuPanel::Miniland, "Map Design", 518},
        {"no arena lobby", [](MobileApp& app) { app.arena->OpenFamilyArenaLobby(); }, GameMenuPanel::None, "", 0},
        {"arena lobby",
         [](MobileApp& app) {
             // An empty lobby is enough; without one the same call opens nothing, as the case
             // before shows.
             app.arena->familyArenaLobby.emplace();
             app.arena->OpenFamilyArenaLobby();
         },
         GameMenuPanel::FamilyArenaLobby, "Family Arena", 620},
        {"deliveries", [](MobileApp& app) { app.deliveries->OpenDeliveryWindow(); }, GameMenuPanel::Deliveries,
         "Deliveries", 420},
    };
    for (const auto& c : cases) {
        // A new app for each case keeps state such as the miniland's name from reaching the next
        // one.
        HeadlessApp headless;
        MobileApp& app = headless.App();
        headless.EnterWorld();
        app.AttachGameMenu(MobileUi::Element("hud"));
        c.open(app);
        EXPECT_EQ(app.gameWindows->Panel(), c.panel) << c.name;
        // With no panel open there is no window whose title and width could be read.
        if (c.panel == GameMenuPanel::None) continue;
        const ElementRef overlay = app.gameWindows->Overlay();
        EXPECT_EQ(overlay->Query<ui::Label>({}, "window-title")->Text(), c.title) << c.name;
        // Get returns a pointer, null when the width is not set inline, so it is asserted before
        // it is dereferenced.
        const ui::StyleValue* width = overlay->Query({}, "game-window")->Style().Get(ui::PropertyId::Width);
        ASSERT_NE(width, nullptr) << c.name;
        EXPECT_EQ(std::get<ui::Length>(*width), ui::Length::Px(c.width)) << c.name;
    }
}

TEST(FeatureWindows, ClosingTheWorkshopForgetsItsChoices) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld();
    app.AttachGameMenu(MobileUi::Element("hud"));
    EquipmentWorkshop& workshop = *app.workshop;
    // The overlay is opened directly and handed to the workshop, so the test alone decides which
    // fields are filled before the close.
    workshop.equipmentWorkshop = app.gameWindows->OpenOverlay(GameMenuPanel::EquipmentUpgrade);
    workshop.workshopConfirm = true;
    workshop.workshopItem = MobileInventory::ItemSlot{.Bag = 0, .Slot = 2, .Vnum = 1012};
    workshop.workshopIngredient = MobileInventory::ItemSlot{.Bag = 1, .Slot = 5, .Vnum = 2000};
    workshop.cellonJewelry = EquipmentWorkshop::CellonJewelry{3, 2, {1}};
    workshop.cellonInspectionPending = true;
    app.gameWindows->Close();
    EXPECT_FALSE(workshop.equipmentWorkshop);
    EXPECT_FALSE(workshop.workshopConfirm);
    EXPECT_FALSE(workshop.workshopItem);
    EXPECT_FALSE(workshop.workshopIngredient);
    EXPECT_FALSE(workshop.cellonJewelry);
    EXPECT_FALSE(workshop.cellonInspectionPending);
}

}  // namespace
}  // namespace quorvel
