// The encyclopedia window on the app's page: its lists from the target catalog and the server's index, search and
// filter, the requests a selection sends, and the detail pages drawn from the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "content/Encyclopedia.h"
#include "content/MobileItems.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Foldout.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/TargetHud.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// Hands the event straight to the element, with no pointer position involved, so a test can click
// a control wherever it stands on the page or in a scrolled list.
void Click(ui::Element& element) {
    ui::ClickEvent click;
    element.SendEvent(click);
}

// Compares the whole text and returns the first match in query order. Null is an ordinary answer
// here: several tests use it to show that a button is absent, so a caller that clicks the result
// must know the button is there.
ui::Button* ButtonNamed(ui::Element& root, const std::string& text) {
    for (ui::Button* button : root.QueryAll<ui::Button>()) {
        if (button->Text() == text) return button;
    }
    return nullptr;
}

// Every label's text under the root, buttons' included, in tree order.
Texts TextsOf(ui::Element& root) {
    Texts texts;
    for (ui::Label* label : root.QueryAll<ui::Label>()) texts.push_back(label->Text());
    return texts;
}

// The link whose caption is that text, null when none is.
ui::Button* LinkNamed(ui::Element& root, const std::string& text) {
    // The empty braces leave the element's name open, so the class alone selects. A link's words
    // are read from its caption label, which is why a link is looked up here rather than by the
    // button's own text.
    for (ui::Button* link : root.QueryAll<ui::Button>({}, "encyclopedia-link")) {
        const auto* caption = link->Query<ui::Label>({}, "encyclopedia-link-text");
        if (caption && caption->Text() == text) return link;
    }
    return nullptr;
}

// A percentage placed in the inline style, or -1.
float PercentOf(const ui::Element& element, ui::PropertyId id) {
    // Three cases end in -1: the property is not set inline, it holds something other than a
    // length, or its length has another unit. A pin placed in pixels would therefore fail the
    // comparison instead of passing by a lucky number.
    const ui::StyleValue* value = element.Style().Get(id);
    const ui::Length* length = value ? std::get_if<ui::Length>(value) : nullptr;
    return length && length->unit == ui::LengthUnit::Percent ? length->value : -1;
}

bool Shows(ui::Element& root, const std::string& text) {
    const Texts texts = TextsOf(root);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The fixture puts a player in the world, attaches the game menu and then plays the server's part:
// tests read what was sent through requests() and feed replies through answer(). The accessors
// fetch the window's controls anew on each call, which matters because closing the window clears
// those pointers.
class EncyclopediaWindowTest : public testing::Test {
protected:
    EncyclopediaWindowTest() : connection(headless.EnterWorld(77)) {
        app().AttachGameMenu(app().pages->Surface);
        // Drops whatever entering the world and attaching the menu sent, so that the exact lists
        // compared later hold just what the test itself caused.
        connection.sent.clear();
    }

    MobileApp& app() { return headless.App(); }
    quorvel::Encyclopedia& encyclopedia() { return *app().encyclopedia; }
    ui::Element& detail() { return encyclopedia().encyclopediaDetail->Content(); }
    // Filters by the two prefixes the encyclopedia's requests start with. The tests compare the
    // result as a whole list, so a change in the order of requests shows up as well as a missing
    // or extra one.
    Texts requests() const { return connection.SentStartingWith({"itemary", "bestiary"}); }
    // Handles the packets in the order given, then runs one step so the page has taken them in
    // before the test looks at it. Spaces separate a packet's fields, so names inside them are
    // written with %20.
    void answer(const Texts& packets) {
        for (const auto& packet : packets) app().HandleGameWindowPacket(GamePacket(packet));
        headless.Step();
    }
    // Reads the rows the window holds after search and filter, in their order, rather than the row
    // elements, whose number depends on the list's size and on scrolling.
    std::vector<std::int32_t> rowIds() {
        std::vector<std::int32_t> ids;
        for (const auto& row : headless.App().encyclopedia->encyclopediaRows) ids.push_back(row.Id);
        return ids;
    }
    // Setting the value must filter at once: the tests read the rows straight after this call,
    // without a step between.
    void search(const std::string& text) { encyclopedia().encyclopediaSearch->SetValue(text); }
    // The codex with an index of three pages' worth: two equipment items, a costume and an item we do not know.
    void openCodex() {
        encyclopedia().OpenEncyclopedia();
        // The second tab is the codex, the first the bestiary. The step after the click lets the
        // window send its index request before the reply is fed in.
        Click(*encyclopedia().encyclopediaTabs[1]);
        headless.Step();
        answer(
            {"itemary_list 0 1^1^0^Oak%20Sword 21^21^0^Padded%20Tunic 71^71^7^Festival%20Robe "
             "9000^0^2^Strange%20Pebble",
             "itemary_list_end 0 -1"});
    }

    // Must stay declared before the connection: members are initialised in declaration order, and
    // the connection is obtained by calling EnterWorld on this one.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(EncyclopediaWindowTest, OpensOnTheBestiaryAndDrawsTheFirstMonsterFromItsAnswers) {
    ASSERT_TRUE(app().targetHud->targetCatalog) << "loaded with the target HUD";
    encyclopedia().OpenEncyclopedia();
    headless.Step();
    ASSERT_EQ(app().gameWindows->Panel(), GameMenuPanel::Encyclopedia);
    EXPECT_FALSE(encyclopedia().encyclopediaShowsItems);
    EXPECT_FALSE(encyclopedia().encyclopediaCategory->IsDisplayed()) << "the category choice is the codex's";
    ASSERT_FALSE(encyclopedia().encyclopediaRows.empty());
    // Sorted by name: the wisp comes first of our monsters and NPCs.
    EXPECT_EQ(encyclopedia().encyclopediaRows.front().Name, "Ember Wisp");
    EXPECT_EQ(encyclopedia().encyclopediaList->SelectedIndex(), 0) << "the entry shown is marked in the list";
    // One selection sends three separate requests, and their replies end separately too. That is
    // why drops and locations each have a loading text of their own.
    EXPECT_EQ(requests(), (Texts{"itemary monster 3", "itemary monster-icons 3", "bestiary_loc 3"}));
    EXPECT_TRUE(Shows(detail(), "Loading drops…"));
    EXPECT_TRUE(Shows(detail(), "Loading locations…"));

    // A drop gives item, count and chance in hundredths of a percent: 2003.1.4000 becomes one
    // piece at 40.00%, and 1010.1.1234 becomes 12.34%. The packet carries no item names, so those
    // in the links come from the client's own data.
    answer({"itemary_monster 3 8 2103 Ember%20Wisp", "itemary_drop 3 2003.1.4000 1010.1.1234", "itemary_drop_end 3",
            "itemary_skill_icons 3 0^0^Basic%20Attack 203^2^Ember%20Bolt 204^3^Warding%20Glow",
            "itemary_basic 3 A%20ranged%20strike.", "itemary_skill_icons_end 3", "bestiary_loc 3 1 10 20 0.0 4.9",
            "bestiary_loc_end 3"});
    EXPECT_TRUE(Shows(detail(), "Ember Wisp · Lv. 8"));
    // The inspection's line below its button takes room only once there is something to read in it.
    ui::Button* inspect = ButtonNamed(detail(), "Inspect");
    ASSERT_TRUE(inspect);
    // The line is found by its place, the child right after the button, and the cast holds as long
    // as that child is a label. The reference is taken before the click and read after it, so the
    // inspection has to fill this same label rather than rebuild the page.
    const auto& line = static_cast<const ui::Label&>(detail().ChildAt(detail().IndexOf(*inspect) + 1));
    EXPECT_FALSE(line.IsDisplayed());
    Click(*inspect);
    headless.Step();
    EXPECT_TRUE(line.IsDisplayed());
    EXPECT_EQ(line.Text(), "Loading details…");
    EXPECT_TRUE(LinkNamed(detail(), "Wisp Ember  ×1  ·  40.00%"));
    EXPECT_TRUE(LinkNamed(detail(), "Lucky Box  ×1  ·  12.34%"));
    const auto skills = detail().QueryAll<ui::Button>({}, "encyclopedia-skill");
    ASSERT_EQ(skills.size(), 3u);
    EXPECT_EQ(skills[0]->Tooltip(), "Basic Attack");
    EXPECT_EQ(skills[0]->Text(), "") << "the skill-kind icon shows instead";
    EXPECT_TRUE(Shows(detail(), MobileItems::MessageOf("MAP_NAME_1")));
    const auto pins = detail().QueryAll({}, "encyclopedia-map-pin");
    // The reply describes map 1 as 10 by 20 cells with places at 0.0 and 4.9. A pin stands at the
    // middle of its cell: (0 + 0.5) / 10 is 5% and (0 + 0.5) / 20 is 2.5%, while (4 + 0.5) / 10 is
    // 45% and (9 + 0.5) / 20 is 47.5%.
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_FLOAT_EQ(PercentOf(*pins[0], ui::PropertyId::Left), 5);
    EXPECT_FLOAT_EQ(PercentOf(*pins[0], ui::PropertyId::Top), 2.5f);
    EXPECT_FLOAT_EQ(PercentOf(*pins[1], ui::PropertyId::Left), 45);
    EXPECT_FLOAT_EQ(PercentOf(*pins[1], ui::PropertyId::Top), 47.5f);

    // The basic attack's lines, then a skill with the monsters sharing it, asked for on a tap.
    Click(*skills[0]);
    EXPECT_TRUE(Shows(detail(), "Basic Attack\nA ranged strike."));
    // Zero is a real choice, the basic attack; no chosen skill is -1, as the check after changing
    // monster shows. Code testing this field for truth would mix the two up.
    EXPECT_EQ(encyclopedia().encyclopediaSkill, 0);
    Click(*skills[2]);
    EXPECT_TRUE(Shows(detail(), "Warding Glow\nRange 4 · Cooldown 1.0s")) << "from the skill catalog";
    connection.sent.clear();
    Click(*ButtonNamed(detail(), "Monsters using this skill"));
    headless.Step();
    EXPECT_EQ(requests(), Texts{"itemary skill-users 204"});
    EXPECT_TRUE(Shows(detail(), "Loading monsters…"));
    answer({"itemary_skills skill-users 204 2^Thorn%20Boar 3^Ember%20Wisp", "itemary_skills_end skill-users 204"});
    // Takes the first foldout of the page, which here is the list of monsters sharing the skill.
    // The names are expected in the order of the reply, Thorn Boar before Ember Wisp, so they are
    // not sorted.
    const auto* users = detail().Query<ui::Foldout>();
    ASSERT_TRUE(users);
    EXPECT_EQ(TextsOf(users->Content()), (Texts{"Thorn Boar", "Ember Wisp"}));

    // A monster sharing the skill opens on its own page.
    connection.sent.clear();
    Click(*ButtonNamed(users->Content(), "Thorn Boar"));
    headless.Step();
    EXPECT_EQ(encyclopedia().encyclopediaMonster, 2);
    EXPECT_EQ(encyclopedia().encyclopediaSkill, -1);
    EXPECT_EQ(requests(), (Texts{"itemary monster 2", "itemary monster-icons 2", "bestiary_loc 2"}));

    // A drop link opens the item on the codex, which starts loading its index.
    encyclopedia().SelectEncyclopediaEntry(3);
    connection.sent.clear();
    Click(*LinkNamed(detail(), "Wisp Ember  ×1  ·  40.00%"));
    headless.Step();
    EXPECT_TRUE(encyclopedia().encyclopediaShowsItems);
    EXPECT_EQ(encyclopedia().encyclopediaItem, 2003);
    EXPECT_EQ(requests(), (Texts{"itemary list 0", "itemary box 2003", "itemary item 2003"}))
        << "any item may be a box until the server says otherwise";
}

TEST_F(EncyclopediaWindowTest, SearchMatchesNumbersAndNamesWhateverTheirCaseAndAccents) {
    // Two monsters the catalog lacks, listed once the server has named them.
    encyclopedia().OpenEncyclopedia();
    // Selecting a number the catalog lacks makes it a known entry that the reply can then name.
    // %C3%89 is the UTF-8 form of É, so the accent goes through decoding before the search sees
    // it.
    for (std::int32_t id : {1203, 512}) encyclopedia().SelectEncyclopediaEntry(id);
    answer({"itemary_monster 1203 27 0 %C3%89lan%20des%20neiges", "itemary_monster 512 9 0 Boue%20123"});
    // Rebuilds the rows explicitly so that the two names just stored take part in the searches
    // below.
    encyclopedia().RefreshEncyclopediaRows();
    struct Case {
        const char* query;
        std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {"12", {512, 1203}},  // 1203 by its number, 512 by the digits in its name
        {"elan", {1203}},    {"ÉLAN", {1203}}, {"  wisp ", {3}}, {"boar", {2}}, {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        search(c.query);
        auto ids = rowIds();
        // Sorted by number because this test is about which rows match. In name order Boue and
        // Élan would be mixed with the catalog's monsters.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
    // Depends on the last case, whose query matches nothing and so leaves the list empty. A case
    // added after it must also find nothing, or this check has to move.
    EXPECT_TRUE(encyclopedia().encyclopediaListStatus->Text() == "No results");
}

TEST_F(EncyclopediaWindowTest, TheCodexFiltersTheIndexByCategory) {
    openCodex();
    EXPECT_TRUE(encyclopedia().encyclopediaCategory->IsDisplayed());
    EXPECT_EQ(rowIds().size(), 4u);
    encyclopedia().encyclopediaCategory->SetIndex(6);  // Costumes
    EXPECT_EQ(rowIds(), std::vector<std::int32_t>{71});
    encyclopedia().encyclopediaCategory->SetIndex(1);  // Equipment
    // Both pieces of equipment, in name order: Oak Sword, then Padded Tunic.
    EXPECT_EQ(rowIds(), (std::vector<std::int32_t>{1, 21}));
    encyclopedia().encyclopediaCategory->SetIndex(0);
    EXPECT_EQ(rowIds().size(), 4u);
    // The first row was selected as the index arrived: the sword, by name.
    EXPECT_EQ(encyclopedia().encyclopediaItem, 71);
    EXPECT_EQ(encyclopedia().encyclopediaRows.front().Name, "Festival Robe");
}

// Typing narrows the codex's rows from the last ones, backspacing and another category search again; the rows stay
// in name order throughout.
TEST_F(EncyclopediaWindowTest, TheCodexNarrowsAndWidensItsSearchAsItIsTyped) {
    openCodex();
    struct Step {
        const char* query;
        int category;
        std::vector<std::int32_t> ids;
    };
    // The steps run in order in one window, each starting from the rows the last one left. "o"
    // finds Festival Robe and Oak Sword, "or" keeps the sword, and going back to "o" must bring
    // the robe back although the narrowed rows no longer held it. Digits match item numbers, so
    // "2" finds 21, and "ÉS" finds the "es" in Festival.
    const Step steps[] = {
        {"", 0, {71, 1, 21, 9000}},
        {"o", 0, {71, 1}},
        {"or", 0, {1}},
        {"o", 0, {71, 1}},
        {"", 0, {71, 1, 21, 9000}},
        {"2", 0, {21}},
        {"21", 0, {21}},
        {"", 1, {1, 21}},
        {"o", 1, {1}},
        {"o", 0, {71, 1}},
        {"ÉS", 0, {71}},
        {"zz", 0, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.query) + " in category " + std::to_string(step.category));
        // The category changes first, while the previous query is still in the field. Between the
        // two "o" steps the text stays the same, so there the change of category alone has to
        // widen the rows again from 1 to 71 and 1.
        encyclopedia().encyclopediaCategory->SetIndex(step.category);
        search(step.query);
        EXPECT_EQ(rowIds(), step.ids);
    }
}

TEST_F(EncyclopediaWindowTest, AnIndexThatNeverEndsOffersItsRetry) {
    encyclopedia().OpenEncyclopedia();
    Click(*encyclopedia().encyclopediaTabs[1]);
    headless.Step();
    EXPECT_EQ(encyclopedia().encyclopediaListStatus->Text(), "Loading items…");
    // One part of the index without its end packet, so the window keeps waiting. By the time 6.1
    // seconds have passed it must have given up, yet still list the sword.
    answer({"itemary_list 0 1^1^0^Oak%20Sword"});
    headless.Advance(6.1);
    EXPECT_TRUE(encyclopedia().encyclopediaIndexFailed);
    EXPECT_EQ(rowIds(), std::vector<std::int32_t>{1}) << "what arrived is listed";
    // The retry stands in the detail pane, not in the list, which goes on showing what arrived.
    ui::Button* retry = ButtonNamed(detail(), "Retry item list");
    ASSERT_TRUE(retry);
    connection.sent.clear();
    Click(*retry);
    headless.Step();
    // The retry starts over from part 0 and clears the failure as soon as it asks, before any
    // reply.
    EXPECT_EQ(requests(), Texts{"itemary list 0"});
    EXPECT_FALSE(encyclopedia().encyclopediaIndexFailed);
    encyclopedia().RenderEncyclopediaDetail();
    EXPECT_FALSE(ButtonNamed(detail(), "Retry item list"));
}

TEST_F(EncyclopediaWindowTest, TheItemPageGroupsItsSourcesAndListsTheBoxsRewards) {
    openCodex();
    encyclopedia().SelectEncyclopediaEntry(1010);
    headless.Step();
    EXPECT_TRUE(Shows(detail(), "Lucky Box"));
    EXPECT_TRUE(ButtonNamed(detail(), "Inspect"));
    EXPECT_TRUE(Shows(detail(), "Loading sources…"));
    // Searches everything sent, since opening the codex has already sent requests of its own that
    // this check is not about.
    EXPECT_NE(std::find(connection.sent.begin(), connection.sent.end(), "itemary box 1010"), connection.sent.end())
        << "the box block asks once it shows";

    // A reward gives item, count and a chance as a fraction: 1001.3.1.3 is three potions at 1 in
    // 3, shown as 33.33%, and item 0 is an empty draw. The two source lines starting with 3 0
    // share a key, so they become one entry that keeps the first name, Nobody, and joins the
    // details "y" and " more".
    answer({"itemary_box 1010 1001.3.1.3 0.1.1.3 1031.1.1.3", "itemary_box_end 1010", "itemary_begin 1010",
            "itemary_source 1010 1 3 0 2103 Drops Ember%20Wisp Rare.",
            "itemary_source 1010 2 -1 0 0 Quests Old%20Letter x", "itemary_source 1010 3 0 0 0 Drops Nobody y",
            "itemary_source 1010 3 0 0 0 Drops Other%20name %20more", "itemary_end 1010"});
    EXPECT_TRUE(Shows(detail(), "Possible rewards"));
    EXPECT_TRUE(Shows(detail(), "Small Healing Potion ×3"));
    EXPECT_TRUE(Shows(detail(), "33.33%"));
    EXPECT_TRUE(Shows(detail(), "Empty"));
    const auto cells = detail().QueryAll({}, "item-box-reward");
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_FALSE(ButtonNamed(*cells[1], "View")) << "an empty draw has nothing to view";
    EXPECT_TRUE(ButtonNamed(*cells[0], "View"));

    const auto groups = detail().QueryAll<ui::Foldout>({}, "encyclopedia-source-group");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->Title(), "Drops");
    EXPECT_EQ(groups[1]->Title(), "Quests");
    EXPECT_TRUE(Shows(groups[0]->Content(), "Nobody"));
    EXPECT_TRUE(Shows(groups[0]->Content(), "y more")) << "one key's details are appended";
    EXPECT_FALSE(Shows(groups[0]->Content(), "Other name"));
    EXPECT_EQ(groups[0]->Content().QueryAll<ui::Button>({}, "encyclopedia-link").size(), 2u)
        << "monster 0 still links to the bestiary";
    // The quest's source carries -1 where the drops carry a monster number, and -1 gives no link,
    // unlike 0.
    EXPECT_TRUE(groups[1]->Content().QueryAll<ui::Button>({}, "encyclopedia-link").empty());

    // Viewing a reward opens its page.
    Click(*ButtonNamed(*cells[0], "View"));
    EXPECT_EQ(encyclopedia().encyclopediaItem, 1001);
}

TEST_F(EncyclopediaWindowTest, OnlyItemNumbersUpTo32767AreInspectedOrOpenedAsBoxes) {
    openCodex();
    struct Case {
        std::int32_t id;
        bool inspected;
        bool boxAsked;
    };
    // The numbers sit on both sides of each limit: 0 and 32768 are refused, 1 and 32767 accepted.
    // 32767 is the largest signed 16-bit value.
    for (const Case c :
         {Case{0, false, false}, Case{1, true, true}, Case{32767, true, true}, Case{32768, false, false}}) {
        SCOPED_TRACE(c.id);
        connection.sent.clear();
        encyclopedia().SelectEncyclopediaEntry(c.id);
        headless.Step();
        EXPECT_EQ(ButtonNamed(detail(), "Inspect") != nullptr, c.inspected);
        // Compares the whole request, so a box request for a longer number beginning with the same
        // digits cannot count as a match.
        const bool asked = std::find(connection.sent.begin(), connection.sent.end(),
                                     "itemary box " + std::to_string(c.id)) != connection.sent.end();
        EXPECT_EQ(asked, c.boxAsked);
    }
}

TEST_F(EncyclopediaWindowTest, ClosingForgetsTheControlsAndReopeningShowsTheLastEntry) {
    encyclopedia().OpenEncyclopedia();
    encyclopedia().SelectEncyclopediaEntry(2);
    app().gameWindows->Close();
    // Closing clears the control pointers but keeps the chosen number. The reply handled next
    // arrives with no controls to draw into, so the handlers must store without relying on them.
    EXPECT_FALSE(encyclopedia().encyclopediaList);
    EXPECT_FALSE(encyclopedia().encyclopediaDetail);
    EXPECT_FALSE(encyclopedia().encyclopediaSearch);
    EXPECT_FALSE(encyclopedia().encyclopediaTabs[0]);
    EXPECT_EQ(encyclopedia().encyclopediaMonster, 2);
    answer({"itemary_monster 2 5 2102 Thorn%20Boar"});  // still stored while closed

    connection.sent.clear();
    encyclopedia().OpenEncyclopedia();
    headless.Step();
    EXPECT_TRUE(requests().empty()) << "the pending entry is not asked for again";
    EXPECT_TRUE(Shows(detail(), "Thorn Boar · Lv. 5"));

    // The monster's own packet arrived, but the ends of its drops, skills and locations did not.
    // After the wait the page offers a retry even though it can already show the name and level.
    headless.Advance(6.1);
    EXPECT_TRUE(ButtonNamed(detail(), "Retry entry")) << "its parts never ended";
}

TEST_F(EncyclopediaWindowTest, AWindowOpenedAgainShowsTheCurrentStoreAsANewOneWould) {
    openCodex();
    // Leaves behind as much state as possible before closing: the codex tab, the Equipment
    // category and a query. A reopened window that failed to reset any of them would differ from a
    // new one.
    Click(*encyclopedia().encyclopediaTabs[0]);
    encyclopedia().SelectEncyclopediaEntry(2);
    Click(*encyclopedia().encyclopediaTabs[1]);
    encyclopedia().encyclopediaCategory->SetIndex(1);
    search("oak");
    headless.Step();
    // Kept for comparing identity: reopening must return this very overlay, while a change of
    // language must lead to another.
    const ElementRef overlay = app().gameWindows->Overlay();
    app().gameWindows->Close();
    answer({"itemary_monster 2 5 2102 Thorn%20Boar"});  // the store changes while the window is closed

    encyclopedia().OpenEncyclopedia();
    headless.Step();
    ASSERT_EQ(app().gameWindows->Overlay(), overlay) << "the window is shown again, not built again";
    EXPECT_FALSE(encyclopedia().encyclopediaShowsItems) << "on the bestiary";
    EXPECT_EQ(encyclopedia().encyclopediaSearch->Value(), "");
    EXPECT_EQ(encyclopedia().encyclopediaCategory->Index(), 0);
    EXPECT_TRUE(Shows(detail(), "Thorn Boar · Lv. 5")) << "the entry as the store holds it now";
    // What a new window shows: its rows (a kept list may hold more row elements than fit, made for the codex's
    // shorter rows, below what shows) and its detail page.
    const std::vector<std::int32_t> rows = rowIds();
    // The kept window's rows and texts are recorded now, before the language changes. They are
    // compared with those of a newly built window, so the language must be English again by then
    // for the strings to agree.
    const Texts shown = TextsOf(detail());

    // Another language builds the window again; back in English, the new window shows the same as the kept one.
    ASSERT_TRUE(MobileLanguage::Select("fr"));
    encyclopedia().OpenEncyclopedia();
    EXPECT_NE(app().gameWindows->Overlay(), overlay);
    EXPECT_TRUE(Shows(*app().gameWindows->Overlay(), "Encyclopédie"));
    ASSERT_TRUE(MobileLanguage::Select("en"));
    encyclopedia().OpenEncyclopedia();
    headless.Step();
    EXPECT_NE(app().gameWindows->Overlay(), overlay);
    EXPECT_EQ(rowIds(), rows);
    EXPECT_EQ(TextsOf(detail()), shown);
}

}  // namespace
}  // namespace quorvel
