// The trade window at each of its stages, the personal shop being set up and open, a shop sign over its owner
// and the warehouse, as the desktop runtime draws them, in each language at a desktop and a phone screen. Their
// texts are checked in the laid-out tree, and the frames are saved as build artifacts for people to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobilePage.h"
#include "economy/Exchange.h"
#include "economy/PersonalShop.h"
#include "economy/Warehouse.h"
#include "platform/core/Text.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/PlayerActions.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

// Clicks the row of that class whose text, or whose item label, starts with `name`.
void ClickRow(ui::Element& within, std::string_view rowClass, const std::string& name) {
    for (ui::Element* row : within.QueryAll({}, rowClass)) {
        const auto* button = dynamic_cast<ui::Button*>(row);
        const auto* item = row->Query<ui::Label>({}, "npc-commerce-item");
        if ((button && button->Text().starts_with(name)) || (item && item->Text().starts_with(name))) {
            return Click(*row);
        }
    }
    ADD_FAILURE() << "no row " << name;
}

// The picker's window keeps its texts and buttons off its edges, in its item list and in its quantity form.
void ExpectInnerPadding(ui::Element& picker) {
    constexpr float Padding = 10;
    ui::Element& window = picker.ChildAt(0);
    const ui::Rect frame = window.WorldBound();
    for (std::size_t i = 0; i < window.ChildCount(); ++i) {
        const ui::Rect part = window.ChildAt(i).WorldBound();
        EXPECT_GE(part.x - frame.x, Padding) << i;
        EXPECT_GE(frame.Right() - part.Right(), Padding) << i;
        EXPECT_GE(part.y - frame.y, Padding) << i;
        EXPECT_GE(frame.Bottom() - part.Bottom(), Padding) << i;
    }
}

class TradeScreenshotTest : public testing::TestWithParam<Screen> {
protected:
    // In the world with the bags of a new character and Brin, another player, standing beside it.
    void SetUp() override {
        const Screen& screen = GetParam();
        render = std::make_unique<PageRender>(screen.language, screen.width, screen.height);
        MobileApp& app = render->App();
        render->Headless().EnterWorld(77);
        app.AttachGameMenu(app.pages->Surface);
        app.statusHud->statusName = "Aria";
        for (const char* line : {"invcap 48 5675 0", "gold 2500", "inv 0 0.1.0.0 1.21.3.5",
                                 "inv 1 0.1001.12 1.1002.5 2.1003.20", "inv 2 0.2001.40 1.2002.7",
                                 "in 2 302 201 50 50 2 100 100 502 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 Innkeeper"}) {
            app.HandlePacket(line);
        }
    }
    MobileApp& App() { return render->App(); }
    void Receive(const std::string& line) { App().HandleGameWindowPacket(GamePacket(line)); }
    void Shot(const std::string& name, const std::vector<std::string>& texts) { render->Shot(name, texts); }

    std::unique_ptr<PageRender> render;
};

TEST_P(TradeScreenshotTest, TheTradeWindowWalksThroughItsStages) {
    // The trade's own texts are English only; the items keep their names in the language.
    const std::string potion = French(GetParam()) ? "Petite potion de soin" : "Small Healing Potion";
    Exchange& trade = *App().exchange;
    // Brin was selected when the trade began: his player actions do not stand over the trade.
    App().targetHud->selectedTarget = {1, 42};
    App().playerActionBar->RefreshPlayerActions(true);
    render->Settle();
    ASSERT_TRUE(App().playerActionBar->playerActions->IsDisplayed());
    Receive("exc_list 1 42 -1");
    Receive("modali 0 EXCHANGE_STARTED Brin");
    Receive("exc_preview 1 42 1500 0.0.1.1.7 3.1.1001.15 4.2.2002.2");
    Click(*trade.exchangeOwnCells[0]);
    Shot("trade-picker-items", {"Choose an item", "Back"});
    // Each row is one line as tall as its icon's place.
    for (ui::Element* row : trade.exchangePicker->QueryAll({}, "exchange-picker-row")) {
        EXPECT_FLOAT_EQ(row->LayoutRect().height, 32) << dynamic_cast<ui::Button*>(row)->Text();
    }
    EXPECT_FALSE(App().playerActionBar->playerActions->IsDisplayed());
    ExpectInnerPadding(*trade.exchangePicker);
    ClickRow(*trade.exchangePicker, "exchange-picker-row", potion);
    Shot("trade-picker", {potion, "Quantity (1–12)", "Add to offer", "Back"});
    ExpectInnerPadding(*trade.exchangePicker);
    trade.exchangePicker->Query<ui::IntegerField>()->SetValue("4");
    Press(*trade.exchangePicker, "Add to offer");
    trade.exchangeGold->SetValueWithoutNotify("250");
    Shot("trade-edit", {"Brin", "Gold  1,500", "Your offer", "Tap a cell to edit your offer, then lock it."});

    trade.LockExchange();
    Shot("trade-lock-pending", {"Locking your offer…"});
    Receive("msgi 0 EXCHANGE_OFFER_UPDATED");
    Shot("trade-locked-waiting", {"Waiting for the other player to lock their offer."});
    Receive("exc_list 1 42 1500 0.0.1.1.7 3.1.1001.15 4.2.2002.2");
    Shot("trade-locked", {"Both offers are locked. Review them before trading."});
    trade.ConfirmExchange();
    Shot("trade-confirm-pending", {"Waiting for the exchange to complete…"});
    Receive("msgi 0 EXCHANGE_WAITING_CONFIRMATION");
    Shot("trade-confirmed", {"Waiting for the exchange to complete…"});
    trade.CancelExchange();
    Shot("trade-close-pending", {"Closing trade…"});
    Receive("exc_close 0");
    render->Settle();
    EXPECT_TRUE(App().playerActionBar->playerActions->IsDisplayed()) << "back with the trade over";
}

TEST_P(TradeScreenshotTest, APersonalShopIsSetUpAndOpened) {
    const bool fr = French(GetParam());
    PersonalShop& shop = *App().personalShop;
    App().inWorld = true;
    Receive("ishop");
    Click(*shop.personalShopBody->QueryAll<ui::Button>({}, "npc-shop-slot").at(0));
    ClickRow(*shop.personalShopDetails, "npc-commerce-row", fr ? "Petite potion de soin" : "Small Healing Potion");
    shop.personalShopDetails->Query<ui::IntegerField>()->SetValue("5");
    shop.personalShopDetails->QueryAll<ui::TextField>().back()->SetValue("2147483647");
    // The price form is taller than the room the stock grid leaves: its pane scrolls to its button, which stays
    // clear of the "Open shop" button below it.
    const std::string setPrice = fr ? "Fixer le prix" : "Set price";
    const auto detailsPane = [&shop] {
        ui::ScrollView* pane = nullptr;
        for (ui::Element* up = shop.personalShopDetails->Parent(); up && up != shop.personalShopBody.get() && !pane;
             up = up->Parent()) {
            pane = dynamic_cast<ui::ScrollView*>(up);
        }
        return pane;
    };
    ui::ScrollView* pane = detailsPane();
    ASSERT_NE(pane, nullptr) << "the details pane scrolls";
    ui::Button* submit = nullptr;
    for (ui::Button* button : shop.personalShopDetails->QueryAll<ui::Button>()) {
        if (button->Text() == setPrice) submit = button;
    }
    ASSERT_NE(submit, nullptr);
    render->Settle();
    pane->ScrollTo(*submit);
    Shot("personal-shop-price", {setPrice});
    ui::Button* open = nullptr;
    for (ui::Button* button : shop.personalShopBody->QueryAll<ui::Button>()) {
        if (button->Text() == (fr ? "Ouvrir la boutique" : "Open shop")) open = button;
    }
    ASSERT_NE(open, nullptr);
    EXPECT_LE(submit->WorldBound().Bottom(), open->WorldBound().y + 0.5f);
    EXPECT_LE(submit->WorldBound().Bottom(), pane->WorldBound().Bottom() + 0.5f) << "inside the pane's view";
    Press(*shop.personalShopDetails, setPrice);
    Click(*shop.personalShopBody->QueryAll<ui::Button>({}, "npc-shop-slot").at(1));
    shop.personalShopNameInput->SetValue("Aria's corner");
    Shot("personal-shop-setup",
         {fr ? "Ma boutique" : "My shop", fr ? "Ouvrir la boutique" : "Open shop", fr ? "Inventaire" : "Inventory"});

    Receive("pshopst 1");
    Receive("n_inv 1 77 0 0 1.0.1001.5.2147483647.0 0.1.1.1.7.90000");
    Receive("sell_list 4294967294 0.0.3");
    Click(*shop.personalShopBody->QueryAll<ui::Button>({}, "npc-shop-slot").at(0));
    render->Settle();
    render->Settle();
    render->ExpectOnScreen({fr ? "Fermer la boutique" : "Close shop",
                            fr ? "Recettes 4\u202f294\u202f967\u202f294 G" : "Takings 4,294,967,294 G"});
    const Snapshot shot = render->Save("personal-shop-open");
    // The listing's line shows whole in the details pane, above the takings.
    const ui::Label* listing = shop.personalShopDetails->Query<ui::Label>();
    ASSERT_NE(listing, nullptr);
    ASSERT_NE(detailsPane(), nullptr);
    EXPECT_LE(listing->WorldBound().Bottom(), detailsPane()->Viewport().WorldBound().Bottom() + 0.5f)
        << "\"" << listing->Text() << "\" is cut under the takings";
    // Just inside the window's rounded top corners lies what is behind the window, not the title bar's fill.
    const ui::Rect window = shop.personalShopBody->Parent()->WorldBound();
    const float scale = static_cast<float>(shot.Width()) / render->Panel().Size().x;
    const auto pixel = [&](float x, float y) {
        return shot.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    const Rgba8 fill = pixel(window.x + window.width / 2, window.y + 6);
    for (const float x : {window.x + 3, window.Right() - 4}) {
        EXPECT_NE(pixel(x, window.y + 3), fill) << "the title bar's fill pokes past the corner at " << x;
    }
}

TEST_P(TradeScreenshotTest, ASignFloatsOverItsOwner) {
    App().HandlePacket("shopi 2 201 1 0 Corner%20stall");
    App().HandlePacket("shop 1 77 1 0 Aria's corner");
    render->Settle();
    Shot("shop-signs", {"Corner stall", "Aria's corner"});
}

TEST_P(TradeScreenshotTest, TheWarehouseShowsItsGridAndItsForms) {
    const bool fr = French(GetParam());
    Warehouse& store = *App().warehouse;
    App().inWorld = true;
    Receive("stash_all 24 0.2001.2.15.0 1.1001.1.99.0 3.1.0.1.0.7.0 7.2002.2.4.0");
    Shot("warehouse", {fr ? "Entrepôt" : "Warehouse", fr ? "Déposer un objet" : "Deposit an item"});
    // The window stands still while its detail pane grows and shrinks under the grid.
    const auto top = [&store] { return store.warehouseDetails->Parent()->Parent()->WorldBound().y; };
    const float first = top();
    Click(*store.warehouseStockView->QueryAll<ui::Button>({}, "exchange-cell").at(1));
    Shot("warehouse-withdraw", {fr ? "Retirer" : "Withdraw", fr ? "Déplacer" : "Move", fr ? "Annuler" : "Cancel"});
    EXPECT_FLOAT_EQ(top(), first);
    Press(*store.warehouseDetails, fr ? "Annuler" : "Cancel");
    Press(*store.warehouseDetails, fr ? "Déposer un objet" : "Deposit an item");
    Shot("warehouse-deposit", {fr ? "Entrepôt" : "Warehouse"});
    EXPECT_FLOAT_EQ(top(), first);
}

INSTANTIATE_TEST_SUITE_P(Screens, TradeScreenshotTest, testing::ValuesIn(Screens),
                         [](const testing::TestParamInfo<Screen>& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
