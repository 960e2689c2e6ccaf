// The party column, the party controls, the raid HUD with forty members, the raid result, a duel's result and the
// family arena's podium as the desktop runtime draws them over the world HUD. Their texts are checked in the
// laid-out tree, and the frames are saved as build artifacts for people to look at.
#include <gtest/gtest.h>

#include <string>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

TEST(GroupScreenshot, PartyRaidDuelAndArena) {
    PageRender render("en", 1280, 720);
    MobileApp& app = render.App();
    render.Headless().EnterWorld(77);
    auto feed = [&app](const std::string& line) { app.HandleGameWindowPacket(GamePacket(line)); };

    feed("pidx 17 1.77 1.4021 1.4022");
    feed("pinit 3 1|4021|1|55|Aria^Vel|0|1|2 1|4022|2|48|Brin|0|0|4 2|9001|3|30|Pup|0|901|0");
    feed("pst 1 4021 1 80 60 0 0 1 2 3 4");
    feed("pst 1 4022 2 35 90 0 0 2");
    feed("pst 2 9001 3 12 40 0 0");
    render.Settle();
    render.Settle();
    render.ExpectOnScreen({"Aria Vel", "Brin", "Pup"});
    render.Save("party-column");

    app.party->OpenPartyControls();
    render.Settle();
    render.Settle();
    render.ExpectOnScreen({"Party", "Leave party", "Disband", "Loot order", "Share loot", "Aria Vel", "Brin"});
    render.Save("party-controls");
    app.gameWindows->Close();

    std::string membership = "raid 0";
    std::string roster = "rdlst 1 2 3";
    for (int i = 0; i < 40; ++i) {
        const int id = i == 0 ? 77 : 5000 + i;
        membership += Text::Format(" {0}", id);
        roster += Text::Format(" {0}.0.{1}.0.Raider{2}.{3}.{4}", 30 + i, i % 5, i, i % 2, id);
    }
    feed(membership);
    feed("raid 2 77");
    feed(roster);
    feed("raid 5 1");
    feed("rdinfo 12 Crypt of Ash");
    feed("raidmbf 12 5 2 1 3 3 40");
    feed("rboss 0 1 21000000 30000000 3");
    feed("evnt 1 0 3000 2400");
    for (int i = 1; i < 40; i += 3) feed(Text::Format("raid 3 {0}.{1}.{2}", 5000 + i, (i * 7) % 101, (i * 13) % 101));
    render.Settle();
    render.Settle();
    // The boss bar names the crypt's boss as the English pack does.
    render.ExpectOnScreen(
        {"Crypt of Ash  40/40", "Monsters 7/12  Levers 1/2  Lives 3/3", "Ember Wisp  21,000,000 / 30,000,000"});
    render.Save("raid-hud");

    feed(
        "rdres 12 240 300 Kael 1 2000 5 2 700 1 2 1250.Ana.Lee 450.Bo @rooms1 32100 200 2000 "
        "32000.0.700.100.2.0.3.1.Raider1|32020.1.500.300.1.900.0.0.Aria|32040.0.800.0.0.0.1.1.Brin - 0 - Crypt of Ash");
    render.Settle();
    render.Settle();
    render.ExpectOnScreen({"Crypt of Ash", "Clear time 04:00", "Total damage  2,000", "Ana.Lee  1,250"});
    render.Save("raid-result");
    app.gameWindows->Close();
    feed("raid 1 0");

    feed("duel_state 2 1");
    feed(
        "duel_result 95 2 Ana|50|0|2|1|10|2|3|30000000|900|300|400|50|0 "
        "Bo|52|0|4|0|12|1|5|41000000|1200|350|300|80|0");
    render.Settle();
    render.Settle();
    render.ExpectOnScreen({"Duel results", "Winner  Bo", "30 000 000", "41 000 000"});
    render.Save("duel-result");
    app.gameWindows->Close();

    feed(
        "fa_result 410 true Oak%20Clan|1200|3 Ana|40|0|0|0|true Bo|42|0|4|1|true Cy|38|0|2|0|false "
        "Elm|800|2 Di|35|0|1|1|false Ed|36|0|3|0|true Fir|400|1 Fay|30|0|0|1|false");
    render.Settle();
    render.Settle();
    render.ExpectOnScreen({"Last family standing", "Oak Clan", "Elm", "Fir", "1,200 points"});
    render.Save("arena-podium");
}

}  // namespace
}  // namespace quorvel
