// The character window as the desktop runtime draws it, in each language at a desktop and a phone screen: each of
// its tabs, a companion's sheet, the worn card's inspection with its point pane open, another player's sheet and a
// monster's details. The frames are saved as build artifacts for people to look at.
#include <gtest/gtest.h>

#include <string>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "combat/Equipment.h"
#include "combat/Inspection.h"
#include "combat/PlayerSheet.h"
#include "combat/Specialists.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

// The state behind the frames, sent in this order once the world is entered. Later steps refer
// back to it: the companion 4001 and the card 61 worn in slot 12 have to keep matching the calls
// in the test.
const char* const Character[] = {
    "equip 0.1.5.7 1.21.3.5 2.31.0.0 3.32.0.0 4.33.0.0 5.11.1.2 7.42.0.0 10.44.0.0 12.61.0.0 13.71.0.0",
    "sc 1 2 10 18 20 4 150 0 0 8 12 15 2 120 3 16 8 14 6 12 2 3 4 5",
    "sp 1200 30000",
    "tbi 1001.600 1002.90",
    "pet_list 901.4001.3.80.120.0.0.60.40",
    "sc_p 0 901 4001 3 80 120 0 0 6 9 12 2 120 0 9 4 7 3 5 0 0 0 0 0 60 60 40 40 0 400",
    "rsfi 1 2 3 10 4 8",
    "achvsummary 1250 1 1.10.4.1 2.5.5.0 3.8.2.0",
};

// Sends the click to the element directly, so it works even when the element is scrolled out of
// view.
void Click(ui::Element& element) {
    ui::ClickEvent click;
    element.SendEvent(click);
}

// Clicks the first button with exactly this text and returns at once, so the collected pointers
// aren't used after a click that may have rebuilt the panel. A missing button is recorded as a
// failure, but the test goes on to the remaining frames.
void Press(ui::Element& root, const std::string& text) {
    for (ui::Button* button : root.QueryAll<ui::Button>()) {
        if (button->Text() == text) return Click(*button);
    }
    ADD_FAILURE() << "no button " << text;
}

class CharacterWindowScreenshotTest : public testing::TestWithParam<Screen> {};

// Runs as one long session for each screen: every part starts from the window as the previous one
// left it, so moving a part can change the frames after it. The server's answers are supplied by
// hand after the call that opens or requests something.
TEST_P(CharacterWindowScreenshotTest, EveryTabThePanelsAndThePlayerSheet) {
    const Screen& screen = GetParam();
    PageRender render(screen.language, screen.width, screen.height);
    MobileApp& app = render.App();
    render.Headless().EnterWorld(77);
    app.AttachGameMenu(app.pages->Surface);
    // These values are written straight into the HUD and not sent as packets. The name, level and
    // class come back in the window's heading, where class 4 reads "Martial Artist" or "Artiste
    // martial".
    StatusHud& status = *app.statusHud;
    status.statusName = "Aria";
    status.statusLevel = 24;
    status.statusClass = 4;
    status.statusHp = {820, 1000};
    status.statusMp = {360, 500};
    status.statusXp = {4200, 9000};
    status.statusJobXp = {300, 2000};
    for (const char* line : Character) app.HandleGameWindowPacket(GamePacket(line));
    Equipment& window = *app.equipment;
    window.OpenEquipment();
    render.Settle();
    render.Settle();
    // The expected texts are spelled out for both languages, so any other language in the list of
    // screens would be checked against the English ones.
    const bool french = std::string(screen.language) == "fr";
    // The tabs and the sheet's labels speak the player's language.
    if (french) {
        render.ExpectOnScreen(
            {"Aria   Niv. 24   Artiste martial", "Personnage", "Succès", "PV", "Attaque principale", "Résistance"});
    } else {
        render.ExpectOnScreen(
            {"Aria   Lv. 24   Martial Artist", "Character", "Achievements", "HP", "Primary attack", "Resistance"});
    }
    render.Save("character-tab");

    // Choosing the companion only sets the field; the refresh is needed to rebuild the sheet. The
    // id is the one given by "pet_list" and "sc_p".
    window.equipmentCompanion = Equipment::CompanionKey{false, 4001};
    window.RefreshEquipment();
    render.Settle();
    render.ExpectOnScreen({french ? "Pebble Pup   Niv. 3" : "Pebble Pup   Lv. 3"});
    render.Save("character-companion");

    window.SelectEquipmentTab(Equipment::EquipmentTab::Act);
    render.Settle();
    // Act 1 and chapter 2 are the first two numbers of the "rsfi" packet above.
    render.ExpectOnScreen(
        {french ? "Acte 1 · Chapitre 2 · La lettre du gardien" : "Act 1 · Chapter 2 · The Warden's Letter"});
    render.Save("character-act");

    window.SelectEquipmentTab(Equipment::EquipmentTab::Family);
    render.Settle();
    render.Save("character-family");

    window.SelectEquipmentTab(Equipment::EquipmentTab::Achievements);
    // The request has to come first, since a list is taken only as the answer to a request. The
    // next packet announces two achievements for section 1, and the two after it deliver them with
    // English and French texts side by side.
    window.RequestAchievementContent("section 1", 101);
    app.HandleGameWindowPacket(GamePacket("achvinit 1 1 2 5/First^steps/Premiers^pas"));
    app.HandleGameWindowPacket(GamePacket(
        "achv 101 1 0 10 1 First^steps Premiers^pas Walk^a^little. Marchez^un^peu. 12.0.5.3.0 1.0.100|5.1001.3 1.5"));
    app.HandleGameWindowPacket(
        GamePacket("achv 102 1 0 25 0 Slime^hunter Chasseur^de^slimes - - 1.1.20.7.0 2.0.300 2.101"));
    window.RefreshEquipment();
    render.Settle();
    // The 1250 points of the summary, grouped by thousands. The same text is expected on the
    // French screens.
    render.ExpectOnScreen({"1,250 points"});
    render.Save("character-achievements");

    // The worn card's inspection, its answer with the points, the pane opened and two points queued.
    window.equipmentCompanion.reset();
    // The companion has just been deselected, so this tab shows the player again and the worn card
    // belongs to the right sheet.
    window.SelectEquipmentTab(Equipment::EquipmentTab::Character);
    // Slot 12 and vnum 61 are those of the "equip" packet. The inspection has to be open before
    // its answer arrives on the next line.
    window.InspectWornEquipment(0, 12, {61, 0, 0});
    app.HandleGameWindowPacket(
        GamePacket("slinfo 0 5077 0 12 15 0 40 30 4 150 20 18 16 3 0 0 0 0 240 1000 1.6 5077 40 10 0 0 0"));
    // Stops the test here if the answer made no pane, since the pointer is used further down.
    ASSERT_TRUE(app.specialists->specialistPointsPane);
    Press(*window.equipmentInspection, french ? "Attribuer les points SP" : "SP Up");
    // Several rows may carry this text; the first one found is pressed.
    Press(*window.equipmentInspection, "+ (1)");
    render.Settle();
    // The pane can lie below the visible part of the panel, above all on a phone screen. The
    // layout is settled before scrolling, so that the positions are known, and again afterwards,
    // so that the saved frame shows the new position.
    for (ui::ScrollView* scroll : window.equipmentInspection->QueryAll<ui::ScrollView>()) {
        scroll->ScrollTo(*app.specialists->specialistPointsPane->View);
    }
    render.Settle();
    // The panel's lines keep clear of its edges.
    const ui::Rect panel = window.equipmentInspection->WorldBound();
    // A row has to stay 8 units inside the panel on both sides: in a panel from 100 to 400 it may
    // reach from 108 to 392.
    for (ui::Element* line : app.specialists->specialistPointsPane->View->QueryAll<ui::Element>({}, "sp-points-row")) {
        EXPECT_GE(line->WorldBound().x, panel.x + 8) << "left";
        EXPECT_LE(line->WorldBound().Right(), panel.Right() - 8) << "right";
    }
    render.Save("character-points");

    // Another player's sheet.
    app.targetHud->targetEntities[{1, 88}] =
        std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Borin"});
    // The entity, the selection and the call that opens the sheet all use the same pair of kind
    // and id. The entity is entered by hand because no packet has brought this player into view.
    app.targetHud->selectedTarget = {1, 88};
    app.playerSheet->OpenSelectedCreatureInspection({1, 88});
    app.HandleGameWindowPacket(GamePacket(
        "tc_info 31 Borin 1 35 1 0 7 Dawnriders 12 3 1 3 7 11 0 2 21 2 5 0 0 48210 0 0 0 0 0 0 0 0 0 0 0 0 0 0 5 "
        "Happy^to^help^newcomers!"));
    // The points come in a packet of their own, tied to the player by the id 88.
    app.HandleGameWindowPacket(GamePacket("achvpts 88 930"));
    render.Settle();
    render.Save("player-sheet");

    // A monster's details.
    app.targetHud->targetEntities[{3, 9001}] =
        std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Ember Wisp", .Vnum = 3});
    // Replaces the player as the selected target before the monster's details are opened. Its
    // answer doesn't contain the id 9001, unlike the points packet above, which names its player.
    app.targetHud->selectedTarget = {3, 9001};
    app.playerSheet->OpenSelectedCreatureInspection({3, 9001});
    app.HandleGameWindowPacket(GamePacket("e_info 10 3 8 1 1 20 0 24 40 18 3 150 0 16 8 8 4 5 5 20 0 0 380 80 -1 0"));
    render.Settle();
    render.Save("creature-inspection");
}

// Creates one test for each entry of the screen list. GoogleTest requires the generated names to
// be unique and made of letters, digits and underscores, so each screen needs its own name.
INSTANTIATE_TEST_SUITE_P(Screens, CharacterWindowScreenshotTest, testing::ValuesIn(Screens),
                         [](const testing::TestParamInfo<Screen>& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
