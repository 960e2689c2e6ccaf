/*
 * Runs the equipment workshop and the specialist upgrade window against a recording connection and
 * checks what the app sends and what the player reads. A wopen packet opens the workshop for one
 * kind; choosing an item, pressing the action and confirming sends a request and leaves an attempt
 * pending. Outcome messages are claimed while it is pending, and shop_end or a time-out ends it
 * with a notice. The specialist window has its own exchange of open, select, preview and upgrade,
 * with a flag that holds back a second request. Lists and prices rest on the bags and gold the
 * fixture loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "combat/EquipmentWorkshop.h"
#include "combat/MobileInspectionData.h"
#include "combat/Specialists.h"
#include "content/MobileInventory.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Packets = std::vector<std::string>;
using Jewelry = EquipmentWorkshop::CellonJewelry;
using Preview = Specialists::UpgradePreview;

// In the world on a shown HUD page, carrying a sword (slot 0), armour, gloves and boots, a ring and Cellons.
class EquipmentWorkshopTest : public testing::Test {
protected:
    // `headless` is declared before `connection`, so the app exists when EnterWorld returns the
    // reference kept here; swapping the two members would break that. What was sent while entering
    // and loading the bags is cleared last, so a test sees only its own packets.
    EquipmentWorkshopTest() : connection(headless.EnterWorld(77)) {
        App().panel->Root().Add(page);
        App().AttachGameMenu(page);
        for (const char* packet :
             {"gold 2500", "inv 0 0.1.0.0 1.21.7.5 2.32.0.1 3.32.0.2 4.33.0.0 5.42.0.0", "inv 1 0.1031.2 1.1033.1"})
            Receive(packet);
        connection.sent.clear();
    }

    MobileApp& App() { return headless.App(); }
    EquipmentWorkshop& Workshop() { return *App().workshop; }
    // Outcome packets go to the workshop alone, to see whether it claims them; the others take the app's route.
    bool Receive(const std::string& packet) {
        const GamePacket fields(packet);
        if (fields.Is("msgi") || fields.Is("shop_end")) return Workshop().HandleEquipmentWorkshopPacket(fields);
        App().HandleGameWindowPacket(fields);
        // On this route false carries no meaning; only the result for msgi and shop_end tells
        // whether a packet was claimed.
        return false;
    }
    std::vector<std::string> Buttons() {
        std::vector<std::string> labels;
        // A workshop that has no window gives an empty list and not a failure.
        if (!Workshop().equipmentWorkshop) return labels;
        for (auto* button : Workshop().equipmentWorkshop->QueryAll<ui::Button>()) labels.push_back(button->Text());
        return labels;
    }
    // Clicks the first button with exactly this text and steps once so the window can react. It
    // returns right after that, so no pointer from the query is used once the click may have
    // changed the window. The window has to exist, since it is not checked for null.
    void Press(const std::string& label) {
        for (auto* button : Workshop().equipmentWorkshop->QueryAll<ui::Button>()) {
            if (button->Text() != label) continue;
            ui::ClickEvent click;
            button->SendEvent(click);
            headless.Step();
            return;
        }
        ADD_FAILURE() << "no button " << label;
    }

    HeadlessApp headless;
    RecordingConnection& connection;
    ElementRef page = MobileUi::Element("hud");
};

TEST_F(EquipmentWorkshopTest, OnlyTheFourWorkshopKindsOpen) {
    struct Case {
        const char* packet;
        std::int32_t type;
    };
    // Kind 24 opens as type 3, just like 3 itself. Type 0 marks a packet that must not open
    // anything: kinds 5 and 27, a second number of 1, or one field too many.
    const Case cases[] = {{"wopen 1 0", 1}, {"wopen 24 0", 3}, {"wopen 3 0", 3},   {"wopen 7 0", 7}, {"wopen 8 0", 8},
                          {"wopen 5 0", 0}, {"wopen 1 1", 0},  {"wopen 1 0 0", 0}, {"wopen 27 0", 0}};
    for (const Case& c : cases) {
        // Cleared so that a refused packet shows as 0 and not as the type of the row before.
        Workshop().workshopType = 0;
        Receive(c.packet);
        // One comparison covers both directions: an accepted kind opens the panel, a refused one
        // leaves it shut. The Close below keeps an open panel from counting for the next row.
        EXPECT_EQ(App().gameWindows->Panel() == GameMenuPanel::EquipmentUpgrade, c.type != 0) << c.packet;
        EXPECT_EQ(Workshop().workshopType, c.type) << c.packet;
        App().gameWindows->Close();
    }
}

TEST_F(EquipmentWorkshopTest, OutcomeKeysBelongToTheirWorkshop) {
    struct Case {
        std::int32_t type;
        const char* key;
        bool outcome;
    };
    // CELLONING keys belong to type 3, RARIFY keys to 7, and the NOT_ENOUGH keys pass for 1 and 8
    // alike. Type 2 is no workshop here, so UPGRADE_SUCCESS is refused for it although type 1
    // claims the same key.
    const Case cases[] = {
        {1, "NOT_ENOUGH_MONEY", true},   {8, "NOT_ENOUGH_ITEMS", true},     {1, "UPGRADE_FIXED_NEEDS_AMULET", true},
        {1, "CELLONING_SUCCESS", false}, {3, "CELLONING_FAILED", true},     {7, "RARIFY_MAX_RARITY", true},
        {7, "UPGRADE_SUCCESS", false},   {8, "SUM_AMULET_PROTECTED", true}, {8, "RARIFY_FAILED", false},
        {2, "UPGRADE_SUCCESS", false},
    };
    for (const Case& c : cases) EXPECT_EQ(EquipmentWorkshop::IsWorkshopOutcome(c.type, c.key), c.outcome) << c.key;
}

TEST_F(EquipmentWorkshopTest, AnUpgradeWaitsForItsOutcomesAndClosesWithThem) {
    Receive("wopen 1 0");
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Oak Sword +0 · R0", "Padded Tunic +5 · R7"}))
        << "weapons and armour of the equipment bag, in slot order";
    Press("Oak Sword +0 · R0");
    Press("Upgrade");
    Press("Confirm");
    // The list holds everything sent since the setup, so choosing the sword caused no packet of
    // its own. The first number is the workshop type.
    EXPECT_EQ(connection.sent, Packets{"up_gr 1 0 0"});
    EXPECT_TRUE(Workshop().workshopAttempt);
    EXPECT_FALSE(Receive("msgi 0 RARIFY_SUCCESS")) << "another workshop's key";
    EXPECT_TRUE(Receive("msgi 0 UPGRADE_SUCCESS"));
    EXPECT_TRUE(Receive("msgi 0 NOT_ENOUGH_MONEY"));
    // Ends the attempt, closes the panel and shows the texts of the two claimed messages joined by
    // a space.
    EXPECT_TRUE(Receive("shop_end 1"));
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    EXPECT_EQ(App().notices->transientNoticeState.Message,
              std::optional<std::string>("The upgrade succeeded. You do not have enough gold."));
    EXPECT_FALSE(Receive("shop_end 1")) << "no attempt pending";

    Receive("wopen 7 0");
    EXPECT_EQ(Buttons(), std::vector<std::string>{"Oak Sword +0 · R0"}) << "no gamble at rarity 7";
    Press("Oak Sword +0 · R0");
    Press("Gamble");
    Press("Confirm");
    // 5.9 and then 0.2 seconds bracket a wait of about six seconds. No outcome arrives here, so
    // the attempt ends by itself and leaves a notice.
    headless.Advance(5.9);
    EXPECT_TRUE(Workshop().workshopAttempt);
    headless.Advance(0.2);
    EXPECT_FALSE(Workshop().workshopAttempt);
    EXPECT_EQ(App().notices->transientNoticeState.Message,
              std::optional<std::string>("Upgrade confirmation timed out."));
}

TEST_F(EquipmentWorkshopTest, CellonReadOutsAndPricesFollowTheJewelry) {
    struct Case {
        const char* packet;
        std::optional<Jewelry> jewelry;
    };
    // After the item number come the level, the highest Cellon level, the slots, the number of
    // Cellons and the catalog value, then three numbers for each Cellon, the first being its
    // option. The options form a set, so two Cellons of option 5 give {5}. Nothing is read when
    // the count and the triples disagree, when the highest level or the slots are 0, when the kind
    // is not 4 or when an option is negative.
    const Case cases[] = {
        {"e_info 4 42 0 3 2 0 0", Jewelry{3, 2, {}}},
        {"e_info 4 42 0 3 2 2 0 5 0 0 5 0 0", Jewelry{3, 2, {5}}},
        {"e_info 4 42 0 3 2 2 0 5 0 0 6 0 0", Jewelry{3, 2, {5, 6}}},
        {"e_info 4 42 0 3 2 2 0 5 0 0", std::nullopt},
        {"e_info 4 42 0 0 2 0 0", std::nullopt},
        {"e_info 4 42 0 3 0 0 0", std::nullopt},
        {"e_info 3 42 0 3 2 0 0", std::nullopt},
        {"e_info 4 42 0 3 2 1 0 -1 0 0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MobileInspectionData::ReadCellonJewelry(GamePacket(c.packet)), c.jewelry) << c.packet;

    Receive("wopen 24 0");
    // The label counts slots from 1 and the packet from 0, so Slot 6 is asked for as 5. The reply
    // fills cellonJewelry, on which the chance below depends.
    Press("Copper Ring · Slot 6");
    EXPECT_EQ(connection.sent, Packets{"eqinfo 1 5"});
    Receive("e_info 4 42 0 3 2 1 0 2 0 0");
    ASSERT_EQ(Workshop().cellonJewelry, (Jewelry{3, 2, {2}}));
    std::int32_t gold = 0;
    std::int32_t chance = 0;
    // One option of four is taken, and 3 / 4 gives 75. The 500 gold is also the price that 400
    // fails to cover further down.
    ASSERT_TRUE(Workshop().TryCellonPrice({.Bag = 1, .Slot = 0, .Vnum = 1031, .Quantity = 2}, gold, chance));
    EXPECT_EQ(gold, 500);
    EXPECT_EQ(chance, 75) << "three of the four options are new";
    Press("Cellon (Level 1)");
    Press("Insert Cellon");
    // Cleared just before Confirm, so that the check covers only what Confirm sends.
    connection.sent.clear();
    Press("Confirm");
    EXPECT_EQ(connection.sent, Packets{"up_gr 3 0 0 5 1 1 0 1"});

    // Everything but the gold is made ready: no attempt is pending and the confirmation is given.
    // With 400 against a price of 500, the empty list then speaks for the gold check alone.
    Workshop().workshopAttempt.reset();
    Workshop().workshopConfirm = true;
    Receive("gold 400");
    connection.sent.clear();
    Workshop().SubmitEquipmentUpgrade(*Workshop().workshopItem);
    EXPECT_EQ(connection.sent, Packets{}) << "the gold no longer covers the price";
}

TEST_F(EquipmentWorkshopTest, SpecialistPreviewsAreReadStrictly) {
    const MobileInventory::ItemSlot card{.Bag = 0, .Slot = 4, .Vnum = 61};
    // Slot 4 and item 61 repeat the card that was asked for. The upgrade 9, then 500, 3 and the
    // rarity 2 follow, in the order the preview below holds them.
    const std::string head = "sp_upgrade card 4 61 9 500 3 2 0 0 0 ";
    struct Case {
        std::string tail;
        bool equipment;
        bool read;
    };
    // Success and destruction may add up to 100 at most: 95 + 10 is refused, 100 + 0 is read.
    // Flags are the words true or false in upper or lower case, so 1 and yes fail. A material has
    // four parts joined by dots, and item 0 or a negative amount refuses the whole packet.
    const Case cases[] = {
        {"60 10 True", false, true},
        {"60 10 tRUE 1046.150000.false.0 2001.5.True.3", false, true},
        {"95 10 True", false, false},
        {"100 0 False", false, true},
        {"60 10 1", false, false},
        {"60 10 True 0.5.True.3", false, false},
        {"60 10 True 2001.5.yes.3", false, false},
        {"60 10 True 2001.-5.True.3", false, false},
    };
    for (const Case& c : cases) {
        Preview preview;
        EXPECT_EQ(Preview::TryRead(GamePacket(head + c.tail), card, c.equipment, preview), c.read) << c.tail;
    }
    Preview preview;
    ASSERT_TRUE(Preview::TryRead(GamePacket(head + "60 10 True 1046.150000.false.0"), card, false, preview));
    // The material keeps the item, the amount needed and the amount owned. Its flag is not among
    // the values compared here.
    EXPECT_EQ(preview, (Preview{9, 500, 3, 2, 60, 10, true, {{1046, 150000, 0}}}));
    EXPECT_FALSE(Preview::TryRead(GamePacket("sp_upgrade card 4 61 9 500 3 -3 0 0 0 60 10 True"), card, true, preview))
        << "rarity below -2 in the equipment modes";
    EXPECT_TRUE(Preview::TryRead(GamePacket("sp_upgrade card 4 61 9 500 3 -2 0 0 0 60 10 True"), card, true, preview));
    // The same packet with rarity -2 is read for equipment and refused for a specialist card, so
    // only the mode makes the difference.
    EXPECT_FALSE(
        Preview::TryRead(GamePacket("sp_upgrade card 4 61 9 500 3 -2 0 0 0 60 10 True"), card, false, preview));
    std::string longest = head + "1 1 True";
    // Fourteen fields stand before the materials, and 14 + 33 = 47 is the longest packet that is
    // read.
    for (int i = 0; i < 33; ++i) longest += " 2001.1.True.1";
    EXPECT_TRUE(Preview::TryRead(GamePacket(longest), card, false, preview)) << "47 fields";
    EXPECT_FALSE(Preview::TryRead(GamePacket(longest + " 2001.1.True.1"), card, false, preview)) << "48 fields";
}

TEST_F(EquipmentWorkshopTest, TheSpecialistUpgradeWindowKeepsOneRequestInFlight) {
    Specialists& specialists = *App().specialists;
    Receive("inv 0 7.61.0.0");
    Receive("sp_upgrade open 0");
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::SpecialistUpgrade);
    // Buttons come first and body-copy labels after them, so the expected lists follow this order
    // and not the place on the screen.
    const auto labels = [&specialists] {
        std::vector<std::string> shown;
        for (auto* button : specialists.specialistWindow->QueryAll<ui::Button>()) shown.push_back(button->Text());
        for (auto* label : specialists.specialistWindow->QueryAll<ui::Label>({}, "body-copy"))
            shown.push_back(label->Text());
        return shown;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"Pathfinder Card", "Choose an item from your equipment bag"}))
        << "only the specialist card in mode 0";
    connection.sent.clear();
    specialists.SelectSpecialistItem(App().gameInventory->items.at({0, 7}));
    EXPECT_EQ(connection.sent, Packets{"sp_upgrade select 7 61"});
    EXPECT_TRUE(specialists.specialistRequestPending);
    specialists.SelectSpecialistItem(App().gameInventory->items.at({0, 7}));
    EXPECT_EQ(connection.sent.size(), 1u) << "one request in flight";

    Receive("sp_upgrade card 7 61 9 500 3 2 0 0 0 95 10 True");
    EXPECT_TRUE(specialists.specialistRequestPending) << "a preview beyond 100 % is ignored";
    Receive("sp_upgrade card 7 61 9 500 3 2 0 0 0 60 10 True 1046.150000.false.0 2001.5.True.3");
    EXPECT_FALSE(specialists.specialistRequestPending);
    const auto shown = labels();
    // The failure is what the other two leave: 100 - 60 - 10 = 30.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Success 60% · Failure 30% · Destruction 10%"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "150,000"), shown.end());
    // Comes from 2001.5.True.3: three owned of the five needed.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "3/5"), shown.end());
    connection.sent.clear();
    const auto buttons = specialists.specialistWindow->QueryAll<ui::Button>();
    // Press looks only in the workshop's window, so this button is found and clicked by hand.
    const auto upgrade = std::find_if(buttons.begin(), buttons.end(), [](auto* b) { return b->Text() == "Upgrade"; });
    ASSERT_NE(upgrade, buttons.end());
    ui::ClickEvent click;
    (*upgrade)->SendEvent(click);  // the window redraws, disabled, while the upgrade is in flight
    // The 9 repeats the upgrade from the preview, after the card's slot and number.
    EXPECT_EQ(connection.sent, Packets{"sp_upgrade upgrade 7 61 9"});

    // The server asks for the window again: it closes without telling the server, then asks to open.
    connection.sent.clear();
    Receive("wopen 9 0");
    // The whole list is compared, so a close packet sent before this one would fail the test.
    EXPECT_EQ(connection.sent, Packets{"sp_upgrade open"});
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    Receive("sp_upgrade open 1218 20");
    connection.sent.clear();
    App().gameWindows->Close();
    EXPECT_EQ(connection.sent, Packets{"sp_upgrade close"}) << "the player closing it tells the server";
}

}  // namespace
}  // namespace quorvel
