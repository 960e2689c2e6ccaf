/*
 * Feeds server packets to a headless app and checks both what the equipment window stores and what
 * it draws. Packets go in through Receive and change the stored numbers, worn items and companion
 * sheets during the call, while the drawn content follows on a later Step or a direct
 * RefreshEquipment. Tests that look at labels or buttons therefore open the window first, and
 * those that only read stored state need not. Companions sit in one map keyed by a partner flag
 * and an id, so a QelMate and a partner never share an entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/Buffs.h"
#include "combat/Equipment.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/StatusHud.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// 24 numbers after the header, the size the first test expects. The third to seventh, 10 18 20 4
// 150, are what the character tab prints as damage, hit and critical.
constexpr const char* Stats = "sc 1 2 10 18 20 4 150 0 0 8 12 15 2 120 3 16 8 14 6 12 2 3 4 5";
// The 17 numbers of a companion's combat sheet: damage 10–18, hit 20, critical 4 % / 150 %, ...
constexpr const char* SheetStats = "0 10 18 20 4 150 3 16 8 14 6 12 0 2 3 4 5";

// A QelMate's sheet: slot, creature number and id, level 5, then the combat sheet, 80/100 HP, 60/100 MP and 500
// experience to the next level; `tail` cuts the packet short.
std::string QelMateSheet(std::string head, bool tail = true) {
    return "sc_p " + head + " 5 40 300 0 " + SheetStats + " 80 100 60 100 0" + (tail ? " 500" : "");
}
// A partner's: the same with four worn items after its experience.
std::string PartnerSheet(std::string head, std::string gear) {
    return "sc_n " + head + " 9 60 500 " + gear + " 0 0 0 " + SheetStats + " 80 100 60 100 0 900";
}
const std::string QelMate = QelMateSheet("0 901 4001");
const std::string Partner = PartnerSheet("1 950 4002", "1.5.0 21.3.5 0.0.0 x.1.1");

class EquipmentWindowTest : public testing::Test {
protected:
    EquipmentWindowTest() { headless.EnterWorld(77); }

    Equipment& Window() { return *headless.App().equipment; }
    void Receive(const std::string& packet) { headless.App().HandleGameWindowPacket(GamePacket(packet)); }
    // True only when the whole text of one label equals `text`; a part of a label does not count.
    // Without content the answer is false.
    bool Shows(const std::string& text) {
        if (!Window().equipmentContent) return false;
        for (ui::Label* label : Window().equipmentContent->QueryAll<ui::Label>()) {
            if (label->Text() == text) return true;
        }
        return false;
    }
    // The tooltips come in the order the query finds the buttons, so an index equals a slot number
    // only while all slots before it are drawn. The content is used without a null check, so the
    // window has to be open.
    std::vector<std::string> SlotTooltips() {
        std::vector<std::string> tips;
        for (ui::Button* button : Window().equipmentContent->QueryAll<ui::Button>()) {
            if (button->HasClass("mobile-equipment-slot")) tips.push_back(button->Tooltip());
        }
        return tips;
    }

    HeadlessApp headless;
};

TEST_F(EquipmentWindowTest, PacketsOfTheWrongSizeAreDroppedAndTheRestKept) {
    struct Step {
        std::string packet;
        std::size_t stats, act, companions;
    };
    // State carries over from row to row, so a refused packet repeats the sizes before it: three
    // numbers instead of 24, five instead of six, a sheet without its last field, slot 10, id 0
    // and partner slot 3. The first pet_list adds only 4006, because its second 4001 and the short
    // 4007 entry create nothing; with 4001 and partner 4002 that makes three. The next list leaves
    // 4001 out, so that one goes while the partner stays: two.
    const Step steps[] = {
        {"sc 1 2 3", 0, 0, 0},
        {Stats, 24, 0, 0},
        {"rsfi 1 2 3 10 4", 24, 0, 0},
        {"rsfi 1 2 3 10 4 8", 24, 6, 0},
        {QelMateSheet("0 901 4001", false), 24, 6, 0},
        {QelMate, 24, 6, 1},
        {QelMateSheet("10 901 4003"), 24, 6, 1},
        {QelMateSheet("1 901 0"), 24, 6, 1},
        {Partner, 24, 6, 2},
        {PartnerSheet("3 950 4005", "1.5.0 - - -"), 24, 6, 2},
        {"pet_list 1.4001.5.40.300.0.0.80.60 2.4006.7.50.400.0.0.90.70 1.4001.1.1.1.1.1.1.1 3.4007.1", 24, 6, 3},
        {"pet_list 1.4006.7.50.400.0.0.90.70", 24, 6, 2},
        {"p_clear", 24, 6, 0},
    };
    for (const Step& step : steps) {
        Receive(step.packet);
        EXPECT_EQ(Window().equipmentStats.size(), step.stats) << step.packet;
        EXPECT_EQ(Window().equipmentAct.size(), step.act) << step.packet;
        EXPECT_EQ(Window().equipmentCompanions.size(), step.companions) << step.packet;
    }
}

TEST_F(EquipmentWindowTest, CompanionSheetsReadEachLayout) {
    Receive(QelMate);
    Receive(Partner);
    // at() throws for an absent key, so a sheet stored under another flag or id fails the test
    // here.
    const Equipment::CompanionSheet& pet = Window().equipmentCompanions.at({false, 4001});
    EXPECT_EQ(pet.Vnum, 901);
    EXPECT_EQ(pet.Level, 5);
    EXPECT_EQ(pet.Hp, 80);
    EXPECT_EQ(pet.MaxMp, 100);
    EXPECT_EQ(pet.LevelXp, 500);
    // Stats holds the 17 numbers of SheetStats from index 0, so [1] is the lower damage 10 and
    // [16] the last number, 5.
    EXPECT_EQ((*pet.Stats)[1], 10);
    const Equipment::CompanionSheet& partner = Window().equipmentCompanions.at({true, 4002});
    EXPECT_EQ(partner.Slot, 1);
    EXPECT_EQ(partner.Gear.size(), 2u) << "the empty and the malformed entries stay empty";
    // Gear is keyed by the position in the packet. Entry 1 is 21.3.5, whose third number is the
    // upgrade.
    EXPECT_EQ(partner.Gear.at(1).Upgrade, 5);
    EXPECT_EQ((*partner.Stats)[16], 5);
    // A new QelMate in slot 0 with a sheet replaces the old one; the list only updates without a sheet.
    Receive(QelMateSheet("0 902 4009"));
    EXPECT_FALSE(Window().equipmentCompanions.contains({false, 4001}));
    Receive("pet_list 902.4009.8.30.1.0.0.2.3");
    EXPECT_EQ(Window().equipmentCompanions.at({false, 4009}).Level, 8);
    // The list entry for 4009 has no 80 in it, so this value can only come from the sheet received
    // before.
    EXPECT_EQ(Window().equipmentCompanions.at({false, 4009}).Hp, 80) << "kept from the sheet";
}

TEST_F(EquipmentWindowTest, TheHeadingNamesEveryClassAndNeverAnotherOne) {
    StatusHud& status = *headless.App().statusHud;
    status.statusName = "Aria";
    status.statusLevel = 12;
    status.statusClass = 4;
    Window().OpenEquipment();
    headless.Step();
    EXPECT_TRUE(Shows("Aria   Lv. 12   Martial Artist"));
    // A known title wins over the name of class 4.
    Receive("tit Swordsman");
    headless.Step();
    EXPECT_TRUE(Shows("Aria   Lv. 12   Swordsman"));
    Receive("tit Ninja");
    headless.Step();
    EXPECT_TRUE(Shows("Aria   Lv. 12   Martial Artist")) << "an unknown title falls back to the class";
    // The title is still the unknown Ninja, so the class number alone decides, and 7 has no name
    // of its own.
    status.statusClass = 7;
    Window().RefreshEquipment();
    headless.Step();
    EXPECT_TRUE(Shows("Aria   Lv. 12   Unknown")) << "never another class";
}

TEST_F(EquipmentWindowTest, ABurstOfPacketsRedrawsTheShownTabOnce) {
    Window().OpenEquipment();
    headless.Step();
    // Taken after the first draw, so that only redraws caused by the packets below are counted.
    const auto before = Window().equipmentRedraws;
    Receive(Stats);
    Receive(Stats);
    // Each entry starts with the slot and the item number: 0.1 is the sword and 13.71 the costume,
    // the two entries that remain.
    Receive("equip 0.1.0.0 3.0.1.1 40.5.0.0 13.71.0.0");
    EXPECT_EQ(Window().equipmentRedraws, before) << "nothing before the next tick";
    headless.Step();
    EXPECT_EQ(Window().equipmentRedraws, before + 1);
    EXPECT_EQ(Window().wornEquipment.size(), 2u) << "slot 3 with no item and slot 40 are skipped";
    const std::vector<std::string> tips = SlotTooltips();
    ASSERT_EQ(tips.size(), 14u) << "slots 0 to 12 always, the costume because it is worn";
    EXPECT_EQ(tips[0], "Oak Sword");
    // Nothing is worn in slot 1, so the tooltip names the slot itself.
    EXPECT_EQ(tips[1], "Armor");
    EXPECT_EQ(tips[13], "Festival Robe");
    EXPECT_TRUE(Shows("10–18   Hit 20   Critical 4% / 150%"));
    Receive("rsfi 1 2 3 10 4 8");
    headless.Step();
    EXPECT_EQ(Window().equipmentRedraws, before + 1) << "the act tab is not shown";
}

TEST_F(EquipmentWindowTest, TheFamilyTabShowsNothingOfTheTabBefore) {
    Window().OpenEquipment();
    headless.Step();
    using Tab = Equipment::EquipmentTab;
    for (const Tab before : {Tab::Character, Tab::Act, Tab::Achievements}) {
        Window().SelectEquipmentTab(before);
        headless.Step();
        // Without this check, a tab that drew nothing would let the test pass although it had left
        // nothing to clear.
        ASSERT_FALSE(Window().equipmentContent->Children().empty()) << static_cast<int>(before);
        Window().SelectEquipmentTab(Tab::Family);
        headless.Step();
        // Only the family's own page: outside a family, its one line.
        ASSERT_EQ(Window().equipmentContent->Children().size(), 1u) << static_cast<int>(before);
        // The cast gives null when the child is no label, so the assert has to come before the
        // text is read.
        const auto* line = dynamic_cast<const ui::Label*>(Window().equipmentContent->Children()[0].get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Text(), "You aren't in a family.");
    }
}

TEST_F(EquipmentWindowTest, AWornItemShowsItsIconInItsSlot) {
    Window().OpenEquipment();
    Receive("equip 0.1.0.0");
    headless.Step();
    headless.Step();
    int icons = 0;
    for (ui::Button* slot : Window().equipmentContent->QueryAll<ui::Button>()) {
        if (!slot->HasClass("mobile-equipment-slot")) continue;
        for (ui::Image* icon : slot->QueryAll<ui::Image>()) {
            ++icons;
            EXPECT_EQ(slot->Tooltip(), "Oak Sword");
            EXPECT_GT(icon->WorldBound().width, 0) << "the icon is laid out inside its slot";
            EXPECT_GT(icon->WorldBound().height, 0);
        }
    }
    // Needed beside the size checks, which run only for icons that were found and would pass with
    // none.
    EXPECT_EQ(icons, 1) << "only the worn slot has an icon";
}

TEST_F(EquipmentWindowTest, TheSelectedCompanionFallsBackToThePlayerWhenItGoes) {
    Receive(Partner);
    Window().OpenEquipment();
    headless.Step();
    // Selects the partner by its key. RefreshEquipment draws at once, so the check after it needs
    // no Step.
    Window().equipmentCompanion = Equipment::CompanionKey{true, 4002};
    Window().RefreshEquipment();
    EXPECT_TRUE(Shows("Partner   Lv. 9"));
    // Its worn sword inspected, then the server's new sheet without it closes the panel.
    Window().InspectWornEquipment(2, 0, {1, 5, 0});
    ASSERT_TRUE(Window().equipmentInspection);
    // The same partner in the same slot, but with a dash where 1.5.0 was. The panel closes while
    // the packet is handled, before any tick.
    Receive(PartnerSheet("1 950 4002", "- 21.3.5 - -"));
    EXPECT_FALSE(Window().equipmentInspection);
    Receive("p_clear");
    headless.Step();
    EXPECT_FALSE(Window().equipmentCompanion);
    EXPECT_FALSE(Shows("Partner   Lv. 9"));
}

TEST_F(EquipmentWindowTest, ATimedBonusGoesWithinASecondOfItsEnd) {
    Receive("tbi 1001.2");
    Window().OpenEquipment();
    headless.Step();
    const auto bonuses = [this] {
        return Window().equipmentContent->QueryAll<ui::Button>({}, "mobile-timed-bonus").size();
    };
    EXPECT_EQ(bonuses(), 1u);
    headless.Advance(1);
    EXPECT_EQ(bonuses(), 1u);
    // 2.5 seconds have now passed for a bonus of 2. The half second beyond its end stays inside
    // the one second the window may take to drop it.
    headless.Advance(1.5);
    EXPECT_EQ(bonuses(), 0u);
}

}  // namespace
}  // namespace quorvel
