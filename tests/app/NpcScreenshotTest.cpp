// The NPC windows as the desktop runtime draws them, in each language at a desktop and a phone screen: the
// Innkeeper's conversation, her shop beside the bag, the Smith's crafting window and each of his workshops. Their
// texts are checked in the laid-out tree, and the frames are saved as build artifacts for people to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "catalogs/NpcData.h"
#include "combat/EquipmentWorkshop.h"
#include "content/MobileContentAssets.h"
#include "economy/Npc.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "play/StatusHud.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

// Runs the windows without a server: the packets a server would send are handed to the app by the
// tests themselves. That makes the order of calls matter, since an answer has to follow the step
// that asks for it.
class NpcScreenshotTest : public testing::TestWithParam<Screen> {
protected:
    // In the village with the bags of a new character, the Innkeeper and the Smith standing by, and our scripts.
    void SetUp() override {
        const Screen& screen = GetParam();
        render = std::make_unique<PageRender>(screen.language, screen.width, screen.height);
        MobileApp& app = render->App();
        render->Headless().EnterWorld(77);
        app.AttachGameMenu(app.pages->Surface);
        app.statusHud->statusName = "Aria";
        for (const char* line :
             {"invcap 48 5675 0", "gold 2500", "inv 0 0.1.0.0 1.21.3.5 2.31.0.0 3.42.0.0 4.32.0.1 5.32.0.2 6.33.0.0",
              "inv 1 0.1001.12 1.1002.5 2.1003.20 3.1031.2 4.1032.1", "inv 2 0.2001.40 1.2002.7 2.2003.4",
              "in 2 302 201 50 50 2 100 100 502 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 Innkeeper",
              "in 2 303 202 52 50 2 100 100 503 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 Smith"}) {
            app.HandlePacket(line);
        }
        Npc& npc = *app.npc;
        // The revision is set together with the scripts, so that those filled in below belong to
        // the content revision now in force.
        npc.npcScriptRevision = MobileContentAssets::Revision();
        // Scripts are stored by dialog number, the same number that Talk passes on, in the
        // language of the screen under test.
        for (const catalogs::NpcScriptData& script : catalogs::NpcScripts()) {
            npc.npcScripts[script.dialog] = std::make_shared<const NpcConversation>(
                NpcConversation::Parse(French(screen) ? script.french : script.english));
        }
    }
    MobileApp& App() { return render->App(); }
    // Opens the interaction first and then plays the server's reply to it. Talk(201, 502) hands
    // over "npc_req 2 201 502", and 502 picks the script to show.
    void Talk(std::int32_t npc, std::int32_t dialog) {
        App().npc->OpenNpcInteraction(npc);
        App().HandleGameWindowPacket(GamePacket(Text::Format("npc_req 2 {0} {1}", npc, dialog)));
    }
    void Shot(const std::string& name, const std::vector<std::string>& texts) { render->Shot(name, texts); }

    std::unique_ptr<PageRender> render;
};

TEST_P(NpcScreenshotTest, TheInnkeeperTalksAndSellsBesideTheBag) {
    const bool fr = French(GetParam());
    Talk(201, 502);
    Shot("npc-conversation", {fr ? "Aubergiste" : "Innkeeper",
                              fr ? "Bienvenue au Sanglier Endormi, Aria !" : "Welcome to the Sleepy Boar, Aria!",
                              fr ? "Potions et nourriture" : "Potions and food"});

    Press(*App().npc->npcBody, fr ? "Potions et nourriture" : "Potions and food");
    // The stock that the pressed choice asks for. Each offer starts with its kind and slot and
    // ends with its price, so "1.0.1001.99.25" is item 1001 in slot 0 for 25 gold. Slots may leave
    // gaps: here 5 follows 2.
    App().HandleGameWindowPacket(
        GamePacket("n_inv 2 201 0 100 1.0.1001.99.25 1.1.1002.99.30 1.2.1003.99.8 1.5.45.99.50000"));
    // Choosing the first offer brings up its details, so the frame shows them with the price "25
    // G".
    Click(*App().npc->npcBody->QueryAll<ui::Button>({}, "npc-shop-slot")[0]);
    Shot("npc-shop", {"Gold  2,500", "Buy", "25 G", fr ? "Gemmes et babioles" : "Gems and trinkets",
                      fr ? "Inventaire" : "Inventory"});
}

TEST_P(NpcScreenshotTest, TheSmithCraftsAndRunsHisWorkshops) {
    const bool fr = French(GetParam());
    MobileApp& app = App();
    Talk(202, 503);
    app.HandleGameWindowPacket(GamePacket("m_list 2 1001 22 41"));
    // The recipe is selected before its materials arrive, as the next packet is the answer to this
    // choice.
    app.npc->SelectCraftRecipe(22);
    // Asks for three of item 2002 and four of item 2001. The bag from SetUp holds 7 and 40 of
    // them, which gives the expected "7/3" and "40/4"; a change to those stacks changes these
    // texts.
    app.HandleGameWindowPacket(GamePacket("m_list 3 1 2002 3 2001 4 -1"));
    Shot("npc-crafting", {fr ? "Production" : "Production List", fr ? "Matériaux" : "Material Info", "7/3", "40/4"});

    EquipmentWorkshop& workshop = *app.workshop;
    // The first number chooses the workshop: 1 upgrades, 7 gambles, 8 fuses and 24 inserts a
    // Cellon. All four are drawn in the same workshop object, one after another.
    app.HandleGameWindowPacket(GamePacket("wopen 1 0"));
    const std::string sword = fr ? "Épée de chêne +0 · R0" : "Oak Sword +0 · R0";
    Press(*workshop.equipmentWorkshop, sword);
    Press(*workshop.equipmentWorkshop, fr ? "Améliorer" : "Upgrade");
    Shot("npc-workshop-upgrade",
         {fr ? "Amélioration d'équipement" : "Equipment upgrade", fr ? "Confirmer" : "Confirm"});

    app.HandleGameWindowPacket(GamePacket("wopen 7 0"));
    // Nothing is pressed here, so the sword is expected in the list of equipment and not as a
    // selection.
    Shot("npc-workshop-gamble", {fr ? "Pari de rareté" : "Rarity gambling", sword});

    app.HandleGameWindowPacket(GamePacket("wopen 8 0"));
    // Both pairs of gloves have the same name, so the sum and the slot are needed to press two
    // different ones.
    Press(*workshop.equipmentWorkshop, fr ? "Gants de cuir · Somme 1 · Case 5" : "Leather Gloves · Sum 1 · Slot 5");
    Press(*workshop.equipmentWorkshop, fr ? "Gants de cuir · Somme 2 · Case 6" : "Leather Gloves · Sum 2 · Slot 6");
    Shot("npc-workshop-fusion", {fr ? "Fusion de résistances" : "Resistance fusion", fr ? "Fusionner" : "Fuse"});

    app.HandleGameWindowPacket(GamePacket("wopen 24 0"));
    Press(*workshop.equipmentWorkshop, fr ? "Anneau de cuivre · Case 4" : "Copper Ring · Slot 4");
    // The ring's details come after the ring is chosen and before a Cellon is pressed. The cost
    // and the chance in the next frame belong to that pair.
    app.HandleGameWindowPacket(GamePacket("e_info 4 42 0 3 2 1 0 2 0 0"));
    Press(*workshop.equipmentWorkshop, fr ? "Cellon (niveau 1)" : "Cellon (Level 1)");
    Shot("npc-workshop-cellon", {fr ? "Insertion de Cellon" : "Cellon insertion",
                                 fr ? "500 or · 75 % de réussite" : "500 gold · 75% success"});
}

// Runs both tests once for each entry of Screens and names each run after its screen.
INSTANTIATE_TEST_SUITE_P(Screens, NpcScreenshotTest, testing::ValuesIn(Screens),
                         [](const testing::TestParamInfo<Screen>& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
