// The inventory window as the desktop runtime draws it, in each language at a desktop and a phone screen: with an
// item selected, and with the drop question over it. Its texts are checked in the laid-out tree, and the frames are
// saved as build artifacts for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

struct Shot {
    const char* language;
    int width;
    int height;
    std::vector<std::string> selected;   // shown with the potion selected
    const char* question;                // the drop question's form
    std::vector<std::string> inspected;  // shown in the inspection of the locked tunic
    const char* potion;                  // the selected potion's name
};

const std::vector<std::string> EnglishTexts = {"Inventory",    "Quantity 12", "Use",      "Drop",
                                               "Link in chat", "Split",       "1 234 567"};
const std::vector<std::string> FrenchTexts = {"Inventaire",        "Quantité 12", "Utiliser", "Jeter",
                                              "Lier dans le chat", "Séparer",     "1 234 567"};
const char* const EnglishPotion = "Small Healing Potion";
const char* const FrenchPotion = "Petite potion de soin";
const char* const EnglishDrop = "Drop {0} × {1} on the ground?";
const char* const FrenchDrop = "Jeter {0} × {1} au sol ?";
const std::vector<std::string> EnglishInspection = {"Rarity 3  +5", "Delete", "Unlock", "Loading details…"};
const std::vector<std::string> FrenchInspection = {"Rareté 3  +5", "Supprimer", "Déverrouiller",
                                                   "Chargement des détails…"};

// Where the bags stand when the window opens: every bag kind filled, a lock, a knapsack and gold.
const char* const Bags[] = {
    "invcap 48 5675 0",
    "gold 1234567",
    "inv 0 0.1.0 1.21.3.5 2.31.0 3.41.0 4.44.0 5.2.0.2",
    "inv 1 0.1001.12 1.1002.5 2.1003.20 3.1010.1 4.1031.3 5.5675.1",
    "inv 2 0.2001.40 1.2002.7 2.2003.2 3.2101.1",
    "inv 3 0.3001.1",
    "inv 6 0.61.0",
    "item_locks 0.1.21.7",
};

void Click(ui::Element& element) {
    ui::ClickEvent click;
    element.SendEvent(click);
}

class InventoryScreenshotTest : public testing::TestWithParam<Shot> {};

TEST_P(InventoryScreenshotTest, TheWindowShowsTheBagsAndTheSelectedItem) {
    const Shot& shot = GetParam();
    PageRender render(shot.language, shot.width, shot.height);
    MobileApp& app = render.App();
    render.Headless().EnterWorld(77);
    app.AttachGameMenu(app.pages->Surface);
    for (const char* line : Bags) app.HandleGameWindowPacket(GamePacket(line));
    app.OpenInventory();
    MobileInventory& inventory = *app.gameInventory;
    inventory.ChangeBag(1);
    Click(*inventory.Cells()[0].Button);
    render.Settle();
    render.Settle();

    std::vector<std::string> selected = shot.selected;
    selected.push_back(shot.potion);
    render.ExpectOnScreen(selected);
    const ui::Rect details = inventory.Details()->WorldBound();
    const ui::Rect window = inventory.Window()->WorldBound();
    EXPECT_LE(window.Right(), details.x) << "the details stand beside the grid";
    render.Save("inventory");

    // The lucky box is a single item: its drop asks at once.
    inventory.ChooseDropAmount(inventory.items.at({1, 3}));
    render.Settle();
    render.Settle();
    ASSERT_TRUE(inventory.Confirmation());
    render.ExpectOnScreen({Text::Format(shot.question, 1, MobileItems::NameOf(1010))});
    render.Save("inventory-drop");

    // A held press on the locked tunic: its inspection, which neither deletes nor drops it.
    for (ui::Button* button : inventory.Confirmation()->QueryAll<ui::Button>()) {
        if (button->Text() == "No" || button->Text() == "Non") Click(*button);
    }
    inventory.ChangeBag(0);
    inventory.ShowSelection(inventory.items.at({0, 1}), true);
    render.Settle();
    render.Settle();
    render.ExpectOnScreen(shot.inspected);
    render.Save("inventory-equipment");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, InventoryScreenshotTest,
    testing::Values(Shot{"en", 1280, 720, EnglishTexts, EnglishDrop, EnglishInspection, EnglishPotion},
                    Shot{"fr", 1280, 720, FrenchTexts, FrenchDrop, FrenchInspection, FrenchPotion},
                    Shot{"en", 2400, 1080, EnglishTexts, EnglishDrop, EnglishInspection, EnglishPotion},
                    Shot{"fr", 2400, 1080, FrenchTexts, FrenchDrop, FrenchInspection, FrenchPotion}),
    [](const testing::TestParamInfo<Shot>& info) {
        return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x" +
               std::to_string(info.param.height);
    });

}  // namespace
}  // namespace quorvel
