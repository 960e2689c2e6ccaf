#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileEncyclopediaData.h"
#include "platform/async/Task.h"

namespace quorvel {

class MobileApp;
namespace ui {
class Dropdown;
class Element;
class ListView;
class ScrollView;
class Texture;
}  // namespace ui

// The encyclopedia: the store the server's answers fill, its requests with their time-outs, and the window with
// its bestiary and item codex, their lists, search and detail pages.
class Encyclopedia {
public:
    // An unanswered request is given up after this long.
    static constexpr double AnswerSeconds = 6.0;
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileEncyclopedia";
    static constexpr std::string_view ArtPath = "Quorvel/Encyclopedia/";
    static constexpr std::string_view FriendsArtPath = "Quorvel/Friends/";
    static constexpr float WindowWidth = 810;
    static constexpr float WindowHeight = 508;
    // The category dropdown's positions as item categories (the inventory's bag numbers); -1 is every category.
    static constexpr std::array<std::int32_t, 7> EncyclopediaCategories = {-1, 0, 1, 2, 3, 6, 7};
    // The skill icon by skill kind 0 to 3.
    static constexpr std::array<std::int32_t, 4> EncyclopediaSkillIcons = {5154, 5109, 5124, 5122};
    // Only these item numbers have box contents and item inspection.
    static constexpr std::int32_t MaxInspectedItem = 32767;

    // One entry of the list: icon is the item icon id or the monster portrait id; level 0 for items.
    struct Row {
        std::int32_t Id = 0;
        std::int32_t Icon = 0;
        std::int32_t Level = 0;
        std::string Name;
    };

    explicit Encyclopedia(MobileApp& app) : app_(app) {}

    // Replaced whole when the player leaves the game, so that answers and time-outs of before find another store.
    std::shared_ptr<MobileEncyclopediaData> encyclopediaData = std::make_shared<MobileEncyclopediaData>();
    std::vector<Row> encyclopediaRows;
    std::array<ButtonRef, 2> encyclopediaTabs;
    TextFieldRef encyclopediaSearch;
    std::shared_ptr<ui::Dropdown> encyclopediaCategory;
    std::shared_ptr<ui::ListView> encyclopediaList;
    std::shared_ptr<ui::ScrollView> encyclopediaDetail;
    LabelRef encyclopediaListStatus;
    bool encyclopediaShowsItems = false;
    bool encyclopediaIndexFailed = false;
    std::int32_t encyclopediaMonster = -1;
    std::int32_t encyclopediaItem = -1;
    std::int32_t encyclopediaSkill = -1;

    // The window as the game window Encyclopedia, on the bestiary, as a new one shows it (the window built last is
    // shown again while the language and the content are the ones it was built with).
    void OpenEncyclopedia();
    void SetEncyclopediaTab(bool items);
    void RefreshEncyclopediaRows();
    // Selects an entry of the current tab; a record not stored or failed is asked for again.
    void SelectEncyclopediaEntry(std::int32_t id);
    void RenderEncyclopediaDetail();
    // From a link on a page: a monster (item false) or an item.
    void OpenEncyclopediaLink(std::int32_t id, bool item);
    void HandleEncyclopediaPacket(const GamePacket& fields);
    void LoadEncyclopediaIndex();
    void RequestEncyclopediaIndex(std::int32_t cursor);
    // Sends the packets in order; after the wait, a request still `pending` on the same connection and store
    // runs `fail`, then redraws the detail pane when `refreshDetail` is set.
    void RequestEncyclopediaEntry(std::vector<std::string> packets, std::function<bool()> pending,
                                  std::function<void()> fail, bool refreshDetail);
    // The window's close hook: its controls are forgotten (the window is kept for the next open); the store, rows
    // and selections stay.
    void CloseEncyclopedia();
    void ResetEncyclopedia();

    // A box's possible rewards (item numbers 1 to 32767), drawn once its contents are known and asked for when
    // its block comes on screen; `inspect` opens a listed item, when given. Used by item inspections too.
    void AddBoxRewards(ui::Element& parent, std::int32_t id, std::function<void(std::int32_t vnum)> inspect);

    // Plain text that ignores the pointer.
    static LabelRef EncyclopediaText(std::string content, std::string_view style);
    // The built-in texture "Quorvel/Friends/<name>" as the element's background.
    static void ApplyFriendsArt(ui::Element& element, std::string_view name);
    // The server's name of an item unless our own (French) one is better.
    static std::string EncyclopediaItemName(std::int32_t id, std::string_view serverName);
    static std::shared_ptr<const ui::Texture> EncyclopediaItemIcon(std::int32_t id, std::int32_t icon);
    static std::shared_ptr<const ui::Texture> EncyclopediaPortrait(std::int32_t id);

private:
    // The item codex's index in name order, each name with its search key, built again only when the index, the
    // language or the content changed; and the last search's matches, which a search that only grew narrows.
    struct CodexEntry {
        std::int32_t Id = 0;
        MobileEncyclopediaData::IndexEntry Shown;  // with the name the codex shows
        std::string IdText;
        std::string Key;
    };
    struct CodexIndex {
        const MobileEncyclopediaData* data = nullptr;
        std::size_t size = 0;
        std::string language;
        std::int32_t contentRevision = -1;
        std::vector<CodexEntry> entries;
        bool searched = false;
        std::int32_t category = 0;
        std::string query;
        std::string queryKey;
        std::vector<std::uint32_t> matches;  // positions in entries
    };
    CodexIndex codexIndex;
    bool codexStale = true;
    // The codex's rows for the category (-1: any) and the trimmed search.
    void FilterCodex(std::int32_t category, const std::string& query);

    // The open window's controls as one, to move them between the window and the kept one.
    using Controls = std::tuple<std::array<ButtonRef, 2>, TextFieldRef, std::shared_ptr<ui::Dropdown>,
                                std::shared_ptr<ui::ListView>, std::shared_ptr<ui::ScrollView>, LabelRef>;
    auto ControlRefs() {
        return std::tie(encyclopediaTabs, encyclopediaSearch, encyclopediaCategory, encyclopediaList,
                        encyclopediaDetail, encyclopediaListStatus);
    }
    // The window last built with its controls, kept while closed so that opening it again only refreshes it.
    struct KeptWindow {
        ElementRef overlay;
        Controls controls;
        std::string language;
        std::int32_t contentRevision = -1;
    };
    KeptWindow keptWindow;

    // --- the window ---
    // Builds the window's controls on a new game window; false while no HUD page holds windows.
    bool BuildEncyclopedia();
    ElementRef MakeEncyclopediaRow();
    void BindEncyclopediaRow(ui::Element& row, std::size_t index);
    void MarkTabs();
    // Marks the selected entry's row in the list, or none when the list does not show it.
    void MarkSelectedRow();
    Task<void> AwaitIndexPage(std::int32_t cursor);
    Task<void> AwaitEntry(std::vector<std::string> packets, std::function<bool()> pending, std::function<void()> fail,
                          bool refreshDetail);

    // --- the detail pages ---
    void RenderEncyclopediaItem(std::int32_t id);
    void RenderEncyclopediaMonster(std::int32_t id);
    void AddEncyclopediaHeading(ui::Element& pane, std::string title, std::shared_ptr<const ui::Texture> icon,
                                float size);
    void AddEncyclopediaInspection(ui::Element& pane, std::string command, std::int32_t vnum, bool creature);
    void AddEncyclopediaLink(ui::Element& pane, std::string title, std::shared_ptr<const ui::Texture> icon,
                             std::function<void()> select);
    static ButtonRef Link(std::string title, std::shared_ptr<const ui::Texture> icon, std::function<void()> select);
    static ButtonRef EncyclopediaIconButton(std::shared_ptr<const ui::Texture> icon, const std::string& name,
                                            std::function<void()> select);
    static ElementRef EncyclopediaMapTile(std::int32_t map, const MobileEncyclopediaData::Location& location);
    void AddSkillUsers(ui::Element& pane, std::int32_t skill);
    void ShowSkillDetails(ui::Element& details, const MobileEncyclopediaData::Monster& monster,
                          const MobileEncyclopediaData::Skill& skill);

    MobileApp& app_;
};

}  // namespace quorvel
