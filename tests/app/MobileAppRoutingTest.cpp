/*
 * Feeds packet lines to a headless MobileApp and checks the state and the outgoing commands that
 * result. HandlePacket takes raw lines and covers the lobby and failures, HandleGameWindowPacket
 * takes a parsed GamePacket and covers the handlers of the open world, and the last test covers
 * CloseGame. Connect, EnterLobby or EnterWorld first brings the app to the stage a packet needs,
 * and the connection they return records what was sent and whether it was disposed. Many table
 * tests build a fresh HeadlessApp for each row, so that no row sees state left by the one before.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "app/Settings.h"
#include "combat/Buffs.h"
#include "combat/Equipment.h"
#include "combat/Quicklist.h"
#include "content/MobileInventory.h"
#include "economy/Exchange.h"
#include "platform/engine/Engine.h"
#include "platform/ui/controls/Label.h"
#include "social/Chat.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// Gives "" for missing pages, for a page without a notice and for an empty notice alike, so a test
// must compare with a text that is not empty to prove that a notice is shown.
std::string NoticeText(const MobileApp& app) {
    return app.pages && app.pages->Notice() ? app.pages->Notice()->Text() : "";
}

// The lobby page's status line, as the lobby shows it.
void ShowLobbyPage(MobileApp& app) {
    app.pages->AddNotice(app.pages->Show(false));
}

// A lobby waiting for a command's reply, as after "select" or a deletion.
RecordingConnection& AwaitReply(HeadlessApp& headless, bool entersWorld) {
    // The lobby has to be entered first, because the command goes out over the connection that
    // EnterLobby returns.
    RecordingConnection& connection = headless.EnterLobby();
    headless.App().SendLobby(entersWorld ? "select 0" : "Char_DEL 0 aria", entersWorld);
    // Drops the command just sent, so that later checks on `sent` see only what the packet under
    // test caused.
    connection.sent.clear();
    return connection;
}

// The same packet is sent twice and only enteringWorld differs, which shows that this flag alone
// decides whether OK is answered with game_start.
TEST(PacketRouter, OkWhileEnteringTheWorldStartsTheGame) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = AwaitReply(headless, true);
    app.HandlePacket("OK");
    EXPECT_EQ(connection.sent, std::vector<std::string>{"game_start"});
    EXPECT_DOUBLE_EQ(app.lobbyDeadline, headless.Now() + 20);

    // Cleared by hand, as nothing else may change between the two packets. The count below stays
    // at 1 because the game_start from the first OK is still recorded.
    app.enteringWorld = false;
    app.HandlePacket("OK");
    EXPECT_EQ(connection.sent.size(), 1u) << "outside world entry OK goes to the world stage";
}

TEST(PacketRouter, InfoReturnsAPendingLobbyCommandWithItsText) {
    struct Case {
        const char* packet;
        const char* notice;
    };
    // The first two rows carry no text, with and without a trailing space, and fall back to the
    // general sentence. The third shows the server's words unchanged.
    const Case cases[] = {
        {"info", "The character could not be changed."},
        {"info ", "The character could not be changed."},
        {"info Name already taken", "Name already taken"},
    };
    for (const auto& c : cases) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        // Started as a world entry so that the packet has both flags to reset; after a deletion
        // enteringWorld would be false already and its check would prove nothing.
        AwaitReply(headless, true);
        ShowLobbyPage(app);
        app.HandlePacket(c.packet);
        EXPECT_FALSE(app.awaitingLobbyAction) << c.packet;
        EXPECT_FALSE(app.enteringWorld) << c.packet;
        ASSERT_TRUE(app.pages);
        EXPECT_EQ(NoticeText(app), c.notice) << c.packet;
    }
}

TEST(PacketRouter, InfoWithoutAPendingCommandLeavesTheLobbyAlone) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    // No SendLobby follows, so no command is pending when the info arrives.
    headless.EnterLobby();
    ShowLobbyPage(app);
    // A marker text: if the packet wrote any notice, the comparison below would no longer find it.
    app.pages->SetNotice("unchanged");
    app.HandlePacket("info Something");
    EXPECT_EQ(NoticeText(app), "unchanged");
}

// Entries are gathered between clist_start and clist_end and replace the shown characters in one
// step, so a half-read list is never on screen.
TEST(PacketRouter, ACharacterListBecomesVisibleOnlyWhenComplete) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.Connect();
    app.HandlePacket("clist_start");
    // After slot and name come an unchecked value, gender 1, hair 4, hair color 2, another
    // unchecked value, class 3 and level 57. The dotted gear list follows, with hat, armor and
    // primary weapon as its first three parts and the weapon skin as its ninth. The companion
    // pairs come after three more values, and the last value is the number summoned.
    app.HandlePacket("clist 1 Brin 0 1 4 2 0 3 57 12.34.56.0.0.0.0.0.9 0 0 0 0.101.1.202.0.303 0 0 1");
    // Ends right after the level, 12. Such an entry is still accepted, with default gear and no
    // companions.
    app.HandlePacket("clist 2 Cade 0 0 0 0 0 2 12");
    EXPECT_FALSE(app.characters[1]) << "not before clist_end";
    app.HandlePacket("clist_end");

    EXPECT_FALSE(app.characters[0]);
    ASSERT_TRUE(app.characters[1]);
    const auto& brin = *app.characters[1];
    EXPECT_EQ(brin.Slot, 1);
    EXPECT_EQ(brin.Name, "Brin");
    EXPECT_EQ(brin.Gender, 1);
    EXPECT_EQ(brin.Hair, 4);
    EXPECT_EQ(brin.HairColor, 2);
    EXPECT_EQ(brin.Class, 3);
    EXPECT_EQ(brin.Level, 57);
    EXPECT_EQ(brin.Gear.Hat, 12);
    EXPECT_EQ(brin.Gear.Armor, 34);
    EXPECT_EQ(brin.Gear.Primary, 56);
    EXPECT_EQ(brin.Gear.WeaponSkin, 9);
    // The list holds the pairs 0.101, 1.202 and 0.303. Only pairs that begin with 0 count, so 202
    // is left out.
    EXPECT_EQ(brin.Companions, (std::vector<std::int32_t>{101, 303}));
    EXPECT_EQ(brin.SummonedCompanions, 1);
    ASSERT_TRUE(app.characters[2]);
    EXPECT_EQ(app.characters[2]->Gear, MobileWornGear{});
    EXPECT_TRUE(app.characters[2]->Companions.empty());
    EXPECT_EQ(app.characterSlot, 1) << "the first list selects the first occupied slot";
    EXPECT_TRUE(app.foundLobby);
    EXPECT_FALSE(app.listingCharacters);

    // Moves the choice away from the automatic slot 1, so that the second list can show whether it
    // selects again.
    app.characterSlot = 2;
    app.HandlePacket("clist_start");
    app.HandlePacket("clist 0 Aria 0 0 0 0 0 1 3");
    EXPECT_TRUE(app.characters[1]) << "a list in progress never replaces the shown one";
    app.HandlePacket("clist_end");
    // The new list names slot 0 only, yet the selection is neither moved there nor reset.
    EXPECT_EQ(app.characterSlot, 2) << "a later list keeps the player's choice";
    EXPECT_TRUE(app.characters[0]);
    EXPECT_FALSE(app.characters[1]);
}

// Slots run from 0 to 2. The first three packets have a slot that is too high, not a number or
// negative; the last has a good slot but stops before the level, one value short of the shortest
// accepted entry.
TEST(PacketRouter, BadCharacterSlotsAreDropped) {
    for (const char* packet : {"clist 3 Brin 0 0 0 0 0 0 1", "clist x Brin 0 0 0 0 0 0 1",
                               "clist -1 Brin 0 0 0 0 0 0 1", "clist 0 Brin 0 0 0 0 0 0"}) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        headless.Connect();
        app.HandlePacket("clist_start");
        app.HandlePacket(packet);
        // The list must be completed, since an accepted entry would show up only now and the check
        // below would otherwise pass for any packet.
        app.HandlePacket("clist_end");
        for (const auto& slot : app.characters) EXPECT_FALSE(slot) << packet;
    }
}

TEST(PacketRouter, SummonedCompanionsStayWithinTheCompanionsRead) {
    const std::pair<const char*, std::int32_t> cases[] = {{"5", 2}, {"-1", 0}, {"x", 0}, {"1", 1}};
    for (const auto& [summoned, expected] : cases) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        headless.Connect();
        app.HandlePacket("clist_start");
        app.HandlePacket(std::string("clist 0 Aria 0 0 0 0 0 0 1 0 0 0 0 0.7.0.8 0 0 ") + summoned);
        app.HandlePacket("clist_end");
        ASSERT_TRUE(app.characters[0]);
        EXPECT_EQ(app.characters[0]->SummonedCompanions, expected) << summoned;
    }
}

// An id must lie between 1 and 65535: 0, 65536, -4 and x are skipped without ending the list, so
// the 9 after two bad ids is still read. A half pair at the end, as in 0.5.0, is ignored.
TEST(PacketRouter, LobbyCompanionsAreReadFromPairs) {
    struct Case {
        std::string list;
        std::vector<std::int32_t> companions;
    };
    std::string fourteen;
    for (int i = 1; i <= 14; ++i) fourteen += (i > 1 ? ".0." : "0.") + std::to_string(i);
    const Case cases[] = {
        {"0.101.1.202.0.303", {101, 303}},
        {"0.0", {}},
        {"0.65535.0.65536", {65535}},
        {"0.5.0", {5}},
        {"", {}},
        {"0.x.0.-4.0.9", {9}},
        {fourteen, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        // The 27th part keeps the dots after it, so a 14th pair never forms.
        {fourteen + ".0.15", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const auto& c : cases) EXPECT_EQ(MobileApp::ReadLobbyCompanions(c.list), c.companions) << c.list;
}

// Slot and name must both match the remembered pair. Another character in slot 1, or Brin in slot
// 0, must not be entered in the player's place.
TEST(PacketRouter, ARejoinReselectsTheSameCharacter) {
    struct Case {
        const char* list;
        bool selects;
    };
    const Case cases[] = {
        {"clist 1 Brin 0 0 0 0 0 0 1", true},
        {"clist 1 Other 0 0 0 0 0 0 1", false},
        {"clist 0 Brin 0 0 0 0 0 0 1", false},
    };
    for (const auto& c : cases) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        RecordingConnection& connection = headless.Connect();
        app.resumeCharacter = std::pair(1, std::string("Brin"));
        app.HandlePacket("clist_start");
        app.HandlePacket(c.list);
        app.HandlePacket("clist_end");
        // Cleared whether or not the character was found, so a later list does not start a
        // selection by itself.
        EXPECT_FALSE(app.resumeCharacter);
        EXPECT_EQ(connection.sent, c.selects ? std::vector<std::string>{"select 1"} : std::vector<std::string>{})
            << c.list;
        EXPECT_EQ(app.enteringWorld, c.selects) << c.list;
    }
}

// Movement lines are handled before the split into words. If one went on to the failure handling,
// the word "fail" in it could end the session.
TEST(PacketRouter, RawMovesNeverReachTheOtherStages) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    // The lobby is the strict stage for this check, since a real failure received here closes the
    // game.
    headless.EnterLobby();
    // Shaped like a failure once split, but a raw line is never split.
    app.HandlePacket("mv fail 1 2 3");
    app.inWorld = true;
    app.HandlePacket("tp fail 1 2 3");
    EXPECT_TRUE(app.game);
}

// Outside the world a failure ends the session: the connection is disposed, the characters are
// emptied and the reason stays readable as a notice.
TEST(PacketRouter, AFailureBeforeTheWorldClosesTheGame) {
    // A bare "fail" has no text and gets the fixed sentence. In "faili" an escape holds a
    // character's hexadecimal code, so ~u0000e9~ becomes é, and the key "Session" is shown as it
    // stands.
    const std::pair<const char*, const char*> cases[] = {
        {"fail", "The channel refused the game session. Retry to request a new ticket."},
        {"faili Session ~u0000e9~chue", "Session échue"},
    };
    for (const auto& [packet, notice] : cases) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        RecordingConnection& connection = headless.EnterLobby();
        app.HandlePacket(packet);
        EXPECT_FALSE(app.game) << packet;
        EXPECT_TRUE(connection.disposed) << packet;
        EXPECT_FALSE(app.characters[0]) << packet;
        EXPECT_EQ(NoticeText(app), notice) << packet;
    }
}

// In the world a failure is only reported, and its text decides where: nowhere if empty, in the
// chat for messages about sending too fast or being muted, and in a dialog otherwise.
TEST(PacketRouter, FailuresInTheWorldNeverCloseIt) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld();
    app.HandlePacket("fail");
    EXPECT_TRUE(app.notices->noticeDialogs.empty()) << "an empty text is ignored";

    // This text must reach the chat and leave the dialogs empty, so that a player who types fast
    // is not stopped by a window.
    app.HandlePacket("fail You are sending messages too quickly.");
    EXPECT_TRUE(app.notices->noticeDialogs.empty());
    ASSERT_EQ(app.chat->chatHistory.size(), 1u);
    EXPECT_EQ(app.chat->chatHistory[0].Channel, 13);

    app.HandlePacket("fail You are muted until 12:00");
    EXPECT_EQ(app.chat->chatHistory.size(), 2u);

    app.HandlePacket("fail The gate is closed.");
    ASSERT_EQ(app.notices->noticeDialogs.size(), 1u);
    EXPECT_EQ(app.notices->noticeDialogs[0].Message, "The gate is closed.");
    // A failure asks nothing, so its dialog carries no command to send on acceptance.
    EXPECT_FALSE(app.notices->noticeDialogs[0].Accept);
    // The text is also kept with the time it arrived, apart from the dialog.
    EXPECT_EQ(app.recentGameNotice, "The gate is closed.");
    EXPECT_DOUBLE_EQ(app.recentGameNoticeAt, headless.Now());
    EXPECT_TRUE(app.game);
}

// Two handlers listen for "at", so the dispatch must not stop at the first one that accepts a
// header.
TEST(WindowStage, OnePacketReachesEveryHandlerOfItsHeader) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld();
    // The three collections are filled first, because an empty one would pass the checks below
    // without any handler running.
    app.chat->chatPlayerNames[5] = "Brin";
    app.buffs->timedBuffs.push_back({});
    app.buffs->staticBonuses.push_back({});
    app.HandleGameWindowPacket(GamePacket("at 77 1 10 10 2 0 0"));
    EXPECT_TRUE(app.chat->chatPlayerNames.empty()) << "chat";
    EXPECT_TRUE(app.buffs->timedBuffs.empty()) << "buffs";
    EXPECT_TRUE(app.buffs->staticBonuses.empty()) << "buffs";
}

TEST(WindowStage, HeadersOfTheShellReachTheirHandlers) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld();
    // Only the two ui entries end up in the map, as booleans; other=1 and mobile.ui.quicklist=2
    // are left out.
    app.HandleGameWindowPacket(GamePacket("asetinit ui.notice_bar=0 ui.new_world_map=1 other=1 mobile.ui.quicklist=2"));
    EXPECT_EQ(app.settings->accountOptions,
              (std::map<std::string, bool, std::less<>>{{"ui.notice_bar", false}, {"ui.new_world_map", true}}));
    EXPECT_FALSE(app.notices->showAnnouncements);
    // A packet without entries replaces the earlier options instead of adding to them, so the
    // server's ui.notice_bar=0 no longer hides announcements.
    app.HandleGameWindowPacket(GamePacket("asetinit"));
    EXPECT_TRUE(app.notices->showAnnouncements) << "back to the local option";

    // The offset 86401 is refused and the clock stays unset. The next packet is accepted and
    // stores the sum, 1000 - 3600 = -2600.
    app.HandleGameWindowPacket(GamePacket("cmclock 1000 86401"));
    EXPECT_FALSE(app.settings->serverWallClock);
    app.HandleGameWindowPacket(GamePacket("cmclock 1000 -3600"));
    EXPECT_EQ(app.settings->serverWallClock, -2600);

    app.HandleGameWindowPacket(GamePacket("tit Archer"));
    EXPECT_EQ(app.equipment->characterClassTitle, "Archer");
    // A word too many leaves the stored title as it was, while the title in the next packet, which
    // is not accepted, clears it.
    app.HandleGameWindowPacket(GamePacket("tit Archer extra"));
    EXPECT_EQ(app.equipment->characterClassTitle, "Archer");
    app.HandleGameWindowPacket(GamePacket("tit Bard"));
    EXPECT_FALSE(app.equipment->characterClassTitle);

    // Code that runs before the first inv packet has to expect a null inventory.
    EXPECT_FALSE(app.gameInventory);
    app.HandleGameWindowPacket(GamePacket("inv 0"));
    EXPECT_TRUE(app.gameInventory) << "the inventory is made by its first packet";
}

// The preferences are bits of one number. A stat packet sets the whole number, and each
// confirmation then switches a single bit, provided that a number is known.
TEST(WindowStage, CharacterPreferencesFollowStatAndConfirmations) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld();
    app.HandleGameWindowPacket(GamePacket("msgi 0 OPTION_WHISPERS_DISABLED"));
    EXPECT_FALSE(app.settings->characterRejections) << "nothing before the first stat";
    // The preferences are the sixth value of stat. This packet has five, so it must leave them
    // unset and not store 0.
    app.HandleGameWindowPacket(GamePacket("stat 100 100 50 50 0"));
    EXPECT_FALSE(app.settings->characterRejections) << "too short";
    app.HandleGameWindowPacket(GamePacket("stat 100 100 50 50 0 16"));
    EXPECT_EQ(app.settings->characterRejections, 16u);
    // Turning whispers off adds bit 8: 16 + 8 = 24. Allowing party requests below removes bit 16:
    // 24 - 16 = 8.
    app.HandleGameWindowPacket(GamePacket("msgi 0 OPTION_WHISPERS_DISABLED"));
    EXPECT_EQ(app.settings->characterRejections, 24u);
    app.HandleGameWindowPacket(GamePacket("msgi 0 OPTION_PARTY_REQUESTS_ENABLED"));
    EXPECT_EQ(app.settings->characterRejections, 8u);
}

TEST(WindowStage, AQuestionNobodyClaimsReachesTheNotices) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld();
    // The first word is the command to send on acceptance and the rest is the question. A qna has
    // no second command, so Decline stays unset.
    app.HandleGameWindowPacket(GamePacket("qna #guri^4 Use the stone?"));
    ASSERT_EQ(app.notices->noticeDialogs.size(), 1u);
    EXPECT_EQ(app.notices->noticeDialogs[0].Message, "Use the stone?");
    EXPECT_EQ(app.notices->noticeDialogs[0].Accept, "#guri^4");
    EXPECT_FALSE(app.notices->noticeDialogs[0].Decline);
    app.HandleGameWindowPacket(GamePacket("qna guri^4 Use the stone?"));
    EXPECT_EQ(app.notices->noticeDialogs.size(), 1u) << "a reply command starts with #";
}

// The question is recognised by its pair of commands, not by its text: with #revival^1 as the
// second command, the same words are queued as an ordinary question.
TEST(WindowStage, TheRestartQuestionIsNeverQueued) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld();
    app.HandleGameWindowPacket(GamePacket("dlg #rstart^1 #rstart^0 Restart?"));
    EXPECT_TRUE(app.notices->noticeDialogs.empty());
    app.HandleGameWindowPacket(GamePacket("dlg #rstart^1 #revival^1 Restart?"));
    EXPECT_EQ(app.notices->noticeDialogs.size(), 1u);
}

TEST(WindowStage, AClaimedInvitationNeverReachesTheNotices) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    // The process id keeps test runs at the same time from sharing one folder.
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("quorvel-invite-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Quorvel/Localization");
    std::ofstream(folder / "Quorvel/Localization/messages.txt") << "PARTY_JOIN_REQUEST\t{0} invites you to a party.\n";
    ASSERT_TRUE(headless.Runner().GetEngine().GetAssets().Mount(folder, Assets::MountPosition::Front));
    // Tables that were already read are kept, so they must be dropped after the mount for the new
    // messages.txt to be used.
    MobileLocalizedContent::Forget();
    headless.EnterWorld();

    struct Case {
        const char* packet;
        bool claimed;
    };
    // An invitation is claimed only if it accepts with #pjoin^3, declines with #pjoin^4, names the
    // same nonzero id in both and has the plain message key. Each later row breaks one of these
    // rules: a suffix on the key, 4 in place of 3, an extra part, the id 0, and 4021 against 4022.
    const Case cases[] = {
        {"dlgi #pjoin^3^4021 #pjoin^4^4021 PARTY_JOIN_REQUEST Brin", true},
        {"dlgi #pjoin^3^4021 #pjoin^4^4021 PARTY_JOIN_REQUEST#7 Brin", false},
        {"dlgi #pjoin^4^4021 #pjoin^4^4021 PARTY_JOIN_REQUEST Brin", false},
        {"dlgi #pjoin^3^4021^1 #pjoin^4^4021 PARTY_JOIN_REQUEST Brin", false},
        {"dlgi #pjoin^3^0 #pjoin^4^0 PARTY_JOIN_REQUEST Brin", false},
        {"dlgi #pjoin^3^4021 #pjoin^4^4022 PARTY_JOIN_REQUEST Brin", false},
    };
    for (const auto& c : cases) {
        // Removes the dialog of the row before, so that the count below belongs to this packet
        // alone.
        app.notices->Reset();
        app.HandleGameWindowPacket(GamePacket(c.packet));
        // An unclaimed one is the generic server question with the localized text.
        ASSERT_EQ(app.notices->noticeDialogs.size(), c.claimed ? 0u : 1u) << c.packet;
        if (!c.claimed) {
            EXPECT_EQ(app.notices->noticeDialogs[0].Message, "Brin invites you to a party.");
        }
    }
    std::filesystem::remove_all(folder);
}

// Closing resets what belongs to the session in the app and its parts, and a second call has to
// cope with a game that is already gone.
TEST(Leaving, CloseGameTwiceIsHarmlessAndEmptiesTheLobby) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld();
    // These values all differ from their defaults, so each check after closing proves a reset.
    app.characterSlot = 2;
    app.settings->accountOptions["ui.notice_bar"] = false;
    app.exchange->exchangePeer = 9;
    app.quicklist->shortcuts[3].Kind = MobileShortcutKind::Skill;
    app.CloseGame();
    app.CloseGame();
    EXPECT_FALSE(app.game);
    EXPECT_TRUE(connection.disposed);
    EXPECT_FALSE(app.inWorld);
    EXPECT_EQ(app.characterSlot, 0);
    for (const auto& slot : app.characters) EXPECT_FALSE(slot);
    EXPECT_TRUE(app.settings->accountOptions.empty());
    EXPECT_EQ(app.exchange->exchangePeer, 0);
    EXPECT_EQ(app.quicklist->shortcuts[3], MobileShortcut{});
    // The id given on entering the world survives closing, so a playerId that is set does not mean
    // that a game is open.
    EXPECT_EQ(app.playerId, 77) << "left as it is";
}

}  // namespace
}  // namespace quorvel
