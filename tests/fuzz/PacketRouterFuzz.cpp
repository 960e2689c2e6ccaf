// Fuzz target: packet lines through the application's routers on a headless app whose player is FuzzPlayer,
// with a set of localized content mounted and a HUD page for the game windows. The first byte chooses the
// state the lines arrive in (its lowest bit puts the player in the world, on a map entered through the real
// entry packet, so the world stage and its handlers have a scene to act on, with the encyclopedia open); every
// further line is routed by HandlePacket and offered to the window stage. Nothing may throw or crash, whatever the
// lines hold.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobileUi.h"
#include "content/Encyclopedia.h"
#include "net/GameConnection.h"
#include "platform/assets/Assets.h"
#include "platform/core/Preferences.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"

namespace {

// The player the packets are about; the corpus names this id.
constexpr std::int32_t FuzzPlayer = 77;

// Localized texts as a content pack brings them, with patterns that take numbers, alignment and braces.
constexpr std::pair<const char*, const char*> Content[] = {
    {"messages.txt",
     "EXCHANGE_REQUEST\t{0} wants to trade.\n"
     "FRIEND_REQUEST\t{0} asks to be your friend.\n"
     "RAID_JOIN_REQUEST\tA raid asks you to join.\n"
     "FAMILY_JOIN_REQUEST\t{0} invites you to the family.\n"
     "FUZZ_NUMBERS\t{0:N0} gold, {1,8} items, {2:P1}, {3:D4}, {4:0.0#}\n"
     "FUZZ_BRACES\t{{{0}}} {1,-6}|{2:F3}\n"},
    {"skills.txt", "1\tSlash\n2\tGuard\n"},
    {"monsters.txt", "1\tBoar\n2\tWolf\n"},
    {"items.json",
     R"({"items":[{"vnum":1,"icon":10,"type":0,"name":"Sword","description":"Sharp","tradeAllowed":true},)"
     R"({"vnum":2,"icon":11,"type":2,"name":"Potion","npcSaleAllowed":true,"npcSalePrice":25}],)"
     R"("messages":[{"key":"FUZZ","text":"{0} found {1}."}]})"},
    {"quests.json",
     R"({"Quests":[{"Id":1,"Title":"First","Description":"Go","Next":2,"RewardIds":[1]},{"Id":2,"Title":"Then"}],)"
     R"("Rewards":[{"Id":1,"Type":1,"Data":[2,1]}]})"},
};

// The page the game windows open on, as the HUD gives it.
const quorvel::ElementRef& HudPage() {
    static const quorvel::ElementRef page = quorvel::MobileUi::Element("hud");
    return page;
}

// One application for the whole run, started the way the engine starts it, with the content mounted in front.
quorvel::HeadlessRunner& Runner() {
    using namespace quorvel;
    static HeadlessRunner* runner = [] {
        const auto folder = fuzz::ScratchPath("quorvel-packet-router-fuzz");
        const auto localization = folder / "content" / "Quorvel" / "Localization";
        std::filesystem::create_directories(localization);
        for (const auto& [name, text] : Content) std::ofstream(localization / name) << text;
        InstallAppPreferences(std::make_shared<Preferences>(folder / "preferences.json"));
        auto* created = new HeadlessRunner();
        created->GetEngine().GetAssets().Mount(folder / "content", Assets::MountPosition::Front);
        MobileLocalizedContent::Forget();
        created->GetEngine().AddStartHook(&MobileApp::StartApp);
        created->Step(2);
        MobileApp& app = *created->GetEngine().Find(MobileApp::ObjectName)->GetComponent<MobileApp>();
        app.panel->Root().Add(HudPage());
        return created;
    }();
    return *runner;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Packet lines are at most a packet long; several make up one input.
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    HeadlessRunner& runner = Runner();
    MobileApp& app = *runner.GetEngine().Find(MobileApp::ObjectName)->GetComponent<MobileApp>();
    app.CloseGame();
    app.AttachGameMenu(HudPage());  // closing the game detached it
    if (size == 0) return 0;
    const std::uint8_t state = data[0];
    app.game = std::make_shared<GameConnection>(AppTransport(), AppBackendAuthority());  // never connected
    app.playerId = FuzzPlayer;
    if (state & 1) {
        app.enteringWorld = true;
        app.HandlePacket("at " + std::to_string(FuzzPlayer) + " 1 48 52 2");
        // The encyclopedia open on its bestiary, so that its packets draw pages from whatever they hold.
        app.encyclopedia->OpenEncyclopedia();
    }
    app.enteringWorld = state & 2;
    app.awaitingLobbyAction = state & 4;
    app.listingCharacters = state & 8;
    app.foundLobby = state & 16;
    if (state & 32) app.resumeCharacter = std::pair(static_cast<std::int32_t>(state >> 6) - 1, std::string("Aria"));

    const std::string_view lines(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t start = 0;
    while (start <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string line(lines.substr(start, end - start));
        app.HandlePacket(line);
        app.HandleGameWindowPacket(GamePacket(line));
        start = end + 1;
    }
    // The frame that follows runs the sends' continuations and the health test.
    runner.Step();
    return 0;
}
