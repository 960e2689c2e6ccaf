/*
 * Feeds spawn, removal, family, party and character packets to a headless app already in the
 * world, and reads the resulting nameplates back. A test builds a packet, passes it to Receive,
 * which also runs a step, and then looks the plate up by actor type and id to check its shown
 * text, colour, icon or bounds. The player's own plate is read through localNameplate instead.
 * GoogleTest builds the fixture anew for each test, so ids need to differ only within one test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/MobileApp.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
// Spawned players stand one cell to the right of it and companions from CompanionSpawn one cell to
// the left, so the two do not share a cell.
constexpr Cell Entry = HeadlessApp::EntryCell;

// A player spawn of 28 fields: name, id, cell, authority (field 8), party (field 17) and, from field 24, family
// id, family name and reputation.
std::string PlayerSpawn(std::int32_t id, std::string_view name, std::int32_t authority, std::string_view party = "0",
                        std::string_view family = "-1 -", std::int32_t reputation = 0) {
    // The family argument fills two fields, so it must be an id and a name with one space between
    // them: "3 Oak" puts 3 in field 24 and Oak in field 25. Any other shape would shift the
    // reputation out of field 26.
    return Text::Format("in 1 {0} - {1} {2} {3} 2 {4} 1 0 0 3 -1 64 32 0 {5} 0 2 0 0 0 5 {6} {7} 0", name, id,
                        Entry.x + 1, Entry.y, authority, party, family, reputation);
}

// A companion (kind 1) of `owner`, named in field 16.
std::string CompanionSpawn(std::int32_t id, std::int32_t owner) {
    // The kind is field 11 and the owner's id field 12.
    return Text::Format("in 2 310 {0} {1} {2} 2 100 100 0 0 1 {3} 0 -1 0 Pip 0 0 0 0 0 0", id, Entry.x - 1, Entry.y,
                        owner);
}

class WorldNameplatesTest : public ::testing::Test {
protected:
    WorldNameplatesTest() : connection(headless.EnterWorld(Player)) {}

    HudLayers& Layers() { return *headless.App().hudLayers; }
    // Expects the plate to exist: at does not add a missing one, so a test that reads an actor
    // without a plate fails here.
    WorldNameplate& Plate(std::int32_t type, std::int32_t id) { return *Layers().worldNameplates.at({type, id}); }
    // Steps once after the packet, so that a check sees the plate after a frame and not straight
    // after the handler.
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // A hidden line reads as "", the same as a shown line without text, so a check for "" accepts
    // both.
    static std::string Shown(const LabelRef& line) { return line->IsDisplayed() ? line->Text() : ""; }
    static ui::Color Colour(const LabelRef& line) {
        // Needs a line whose colour has been set: the property is dereferenced unchecked, and
        // std::get throws if it holds another type.
        return std::get<ui::Color>(*line->Style().Get(ui::PropertyId::Color));
    }

    // Must stay declared before connection: members are initialised in declaration order, and
    // connection is bound by a call on this one.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(WorldNameplatesTest, GameMastersAreMarkedInBlue) {
    struct Case {
        std::int32_t authority;
        std::string name;
        std::uint32_t colour;
    };
    std::int32_t id = 500;
    for (const Case& c : {Case{2, "[GM]Nyx", 0x039FD2}, Case{3, "[GM]Nyx", 0x039FD2}, Case{1, "Nyx", 0xFFFFFF}}) {
        SCOPED_TRACE(c.authority);
        // The cases use ids 501, 502 and 503, so no case can pass on a colour or prefix left by
        // the one before.
        Receive(PlayerSpawn(++id, "Nyx", c.authority));
        EXPECT_EQ(Shown(Plate(1, id).Pseudonym), c.name);
        EXPECT_EQ(Colour(Plate(1, id).Pseudonym), HudLayers::NameplateColour(c.colour));
    }
}

TEST_F(WorldNameplatesTest, ReputationRanksPickTheirIcons) {
    // The ranks sit on both sides of each limit. In these rows a negative icon is 31199 plus the
    // rank's size (-6 gives 31205), and from 3 upwards it is 30997 plus the rank (30 gives 31027),
    // while 1 shares the icon of 3.
    const std::pair<std::int32_t, std::optional<std::int32_t>> cases[] = {
        {-7, {}},   {-6, 31205}, {-2, 31201}, {-1, {}},    {0, {}},
        {1, 31000}, {3, 31000},  {4, 31001},  {30, 31027}, {31, {}}};
    for (const auto& [rank, icon] : cases) EXPECT_EQ(HudLayers::ReputationIcon(rank), icon) << rank;

    Receive(PlayerSpawn(600, "Rook", 0, "0", "-1 -", 4));
    EXPECT_TRUE(Plate(1, 600).Icon->IsDisplayed());
    EXPECT_NE(Plate(1, 600).Icon->GetTexture(), nullptr);
    Receive(PlayerSpawn(601, "Wren", 0, "0", "-1 -", -1));
    EXPECT_FALSE(Plate(1, 601).Icon->IsDisplayed());
}

TEST_F(WorldNameplatesTest, FamilyDishonourComesWithFd) {
    WorldNameplate& own = *Layers().localNameplate;
    // Field 4 decides: at 3 the plate gets -3, a rank with an icon, while at 1 in the next packet
    // it gets field 2, which is 12.
    Receive("fd 12 0 0 3");
    EXPECT_EQ(own.Reputation, -3);
    EXPECT_TRUE(own.Icon->IsDisplayed());
    Receive("fd 5 12 0 1");
    EXPECT_EQ(own.Reputation, 12);
}

TEST_F(WorldNameplatesTest, FamilyLevelsColourTheFamilyName) {
    Receive(PlayerSpawn(700, "Mira", 0));
    // One plate takes all the levels in turn, so each colour has to replace the last; 31 is white
    // again right beside the red of 30.
    for (const auto& [level, colour] :
         {std::pair<int, std::uint32_t>{0, 0xFFFFFF}, {31, 0xFFFFFF}, {30, 0xFF2121}, {2, 0xFFFF7F}}) {
        Receive(Text::Format("gidx 1 700 9 Stone^Keep {0}", level));
        EXPECT_EQ(Shown(Plate(1, 700).Family), "Stone Keep");
        EXPECT_EQ(Colour(Plate(1, 700).Family), HudLayers::NameplateColour(colour)) << level;
    }
    // A family id of -1 empties the line even though a level is still given.
    Receive("gidx 1 700 -1 - 3");
    EXPECT_EQ(Shown(Plate(1, 700).Family), "");
}

TEST_F(WorldNameplatesTest, ACompanionNamesItsOwnerOnceTheOwnerIsThere) {
    // The companion comes before its owner, so the owner's later spawn has to update a plate that
    // already exists, and the owner's removal has to empty the line again.
    Receive(CompanionSpawn(900, 800));
    EXPECT_EQ(Shown(Plate(2, 900).Owner), "");
    Receive(PlayerSpawn(800, "Tamsin", 0));
    EXPECT_EQ(Shown(Plate(2, 900).Owner), "Tamsin");
    Receive("out 1 800");
    EXPECT_EQ(Shown(Plate(2, 900).Owner), "");
}

TEST_F(WorldNameplatesTest, PartyMembershipMarksAndClearsPlayers) {
    Receive(PlayerSpawn(12, "Ansel", 0));
    Receive(PlayerSpawn(15, "Bryn", 0));
    Receive(PlayerSpawn(18, "Cato", 0, "44"));
    EXPECT_EQ(Shown(Plate(1, 18).Party), "In party");
    // The list replaces the earlier membership: 18, marked by its spawn, is not in it and loses
    // its line. The entries 2.99, which has no plate, and 1.x, which has no number, must not
    // disturb the others.
    Receive("pidx 44 1.12 1.15 2.99 1.x");
    EXPECT_EQ(Shown(Plate(1, 12).Party), "In party");
    EXPECT_EQ(Shown(Plate(1, 15).Party), "In party");
    EXPECT_EQ(Shown(Plate(1, 18).Party), "");
    // With party -1 just the listed players are cleared, so 15 keeps its line.
    Receive("pidx -1 1.12");
    EXPECT_EQ(Shown(Plate(1, 12).Party), "");
    EXPECT_EQ(Shown(Plate(1, 15).Party), "In party");
}

TEST_F(WorldNameplatesTest, OnlyThePlayersOwnCharacterInfoRenamesItsNameplate) {
    Receive(Text::Format("c_info Someone - -1 -1 - {0} 0 0 0 0 0 0 0 0", Player + 1));
    EXPECT_NE(Layers().localNameplate->Name, "Someone");
    // Field 6 is the character id that must match the player, field 7 the authority behind the
    // [GM] prefix and the last field the family level; ^ in the name becomes a space.
    Receive(Text::Format("c_info Aria^Star - -1 4 Hearth {0} 2 0 0 0 0 7 0 0 5", Player));
    EXPECT_EQ(Layers().localNameplate->Name, "Aria Star");
    EXPECT_EQ(Shown(Layers().localNameplate->Pseudonym), "[GM]Aria Star");
    EXPECT_EQ(Shown(Layers().localNameplate->Family), "Hearth");
    EXPECT_EQ(Layers().localNameplate->FamilyLevel, 5);
}

TEST_F(WorldNameplatesTest, ACompanionInFrontOfItsOwnerReadsUnderTheOwnersLines) {
    // Tamsin of a family and a party, her companion one cell in front of her, and a stranger's companion there too.
    Receive(PlayerSpawn(800, "Tamsin", 0, "44", "3 Oak", 0));
    Receive("pidx 44 1.800");
    // No player 801 is spawned, so companion 901 differs from 900 just in its owner, and only 900
    // has to move down.
    for (const auto& [id, owner] : {std::pair{900, 800}, std::pair{901, 801}}) {
        Receive(Text::Format("in 2 310 {0} {1} {2} 2 100 100 0 0 1 {3} 0 -1 0 Pip 0 0 0 0 0 0", id, Entry.x + 1,
                             Entry.y + 1, owner));
    }
    headless.Step();
    headless.Step();
    const ui::Rect owner = Plate(1, 800).View->WorldBound();
    ASSERT_EQ(Shown(Plate(1, 800).Party), "In party");
    const ui::Rect companion = Plate(2, 900).View->WorldBound();
    const ui::Rect stranger = Plate(2, 901).View->WorldBound();
    // An owner plate without height would make the comparisons below meaningless.
    ASSERT_GT(owner.height, 0);
    EXPECT_GE(companion.y, owner.Bottom()) << "under the owner's \"In party\" line";
    EXPECT_NEAR(companion.x + companion.width / 2, owner.x + owner.width / 2, 60) << "still beside its feet";
    EXPECT_LT(stranger.y, owner.Bottom()) << "another's companion keeps its place under its feet";
}

TEST_F(WorldNameplatesTest, NameplatesSitUnderTheFeetAndHideOffScreen) {
    Receive(PlayerSpawn(1200, "Ivo", 0));
    headless.Step();
    // Held here because the plate may no longer be found through Plate once the actor is removed.
    const ElementRef view = Plate(1, 1200).View;
    EXPECT_TRUE(view->IsVisible());
    Receive("out 1 1200");
    EXPECT_EQ(view->Parent(), nullptr);
    // This plate is made by hand for an id that was not spawned, so it has a name but no actor to
    // stand under and must stay invisible.
    Layers().Nameplate(1, 1300).Name = "Nobody";
    Layers().RefreshWorldNameplate(1, Layers().Nameplate(1, 1300));
    headless.Step();
    EXPECT_FALSE(Plate(1, 1300).View->IsVisible());
}

}  // namespace
}  // namespace quorvel
