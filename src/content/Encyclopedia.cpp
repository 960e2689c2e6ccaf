/*
 * Runs the encyclopedia window: a monster list and an item list with search, beside a detail pane
 * filled from server answers. RefreshEncyclopediaRows rebuilds the rows the list binds, and
 * RenderEncyclopediaDetail redraws the selected entry. Selecting an entry marks it pending and
 * sends its requests; HandleEncyclopediaPacket hands the answers to the shared data and redraws
 * what is on show, while a coroutine marks the entry failed if none came in time. The data
 * outlives the window, so controls may be null when an answer arrives, and a replaced data object
 * or connection makes older waits end without effect.
 */
#include "content/Encyclopedia.h"

#include <algorithm>
#include <set>
#include <utility>

#include <boost/asio/awaitable.hpp>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Collation.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListView.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/TargetHud.h"

namespace quorvel {

namespace {

using T = MobileLanguage;

// A row is slightly taller than its icon, 38 against 32 for items and 56 against 52 for monsters,
// so a change of icon size has to be weighed against its row height.
constexpr float ItemRowHeight = 38;
constexpr float MonsterRowHeight = 56;
constexpr float ItemRowIcon = 32;
constexpr float MonsterRowIcon = 52;

// Text made of blanks alone gives an empty string, which the searches take as no filter; "  orc "
// gives "orc".
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The id is searched as decimal text, so the query 12 finds the ids 12, 112 and 120 as well as
// names that contain it.
bool Matches(std::int32_t id, const std::string& name, const std::string& query) {
    return query.empty() || std::to_string(id).find(query) != std::string::npos || Collation::Contains(name, query);
}

// The order matters: RefreshEncyclopediaRows uses the dropdown's index as the position in
// EncyclopediaCategories, so a choice added or moved here needs the same change there.
std::vector<std::string> CategoryChoices() {
    return {T::Text("All categories", "Toutes les catégories"),
            T::Text("Equipment", "Équipement"),
            T::Text("Main", "Principal"),
            T::Text("Other", "Divers"),
            "Miniland",
            T::Text("Specialists", "Spécialistes"),
            "Costumes"};
}

}  // namespace

// --- shared helpers ---

LabelRef Encyclopedia::EncyclopediaText(std::string content, std::string_view style) {
    return MobileUi::PlainText(std::move(content), style);
}

void Encyclopedia::ApplyFriendsArt(ui::Element& element, std::string_view name) {
    element.Style().SetBackgroundImage(
        MobileContentAssets::LoadBuiltInTexture(std::string(FriendsArtPath) + std::string(name)));
}

// Outside French, a server name that is not blank wins over the local one. In French the local
// name wins unless it is only a placeholder: for id 42, "Objet 42" or "Item 42" gives way to the
// server's name.
std::string Encyclopedia::EncyclopediaItemName(std::int32_t id, std::string_view serverName) {
    std::string local = MobileItems::NameOf(id);
    if (Text::IsBlank(serverName)) return local;
    if (!T::IsFrench()) return std::string(serverName);
    // Our French name wins unless we only know the number.
    if (local == Text::Format("Item {0}", id) || local == Text::Format("Objet {0}", id)) return std::string(serverName);
    return local;
}

// An icon number of 0 or less counts as unknown and the item id decides; with no usable id either,
// the result is null. An icon number without a texture also falls back to the id.
std::shared_ptr<const ui::Texture> Encyclopedia::EncyclopediaItemIcon(std::int32_t id, std::int32_t icon) {
    if (icon <= 0) return id <= 0 ? nullptr : MobileItems::IconOf(id);
    if (auto texture = MobileItems::IconById(icon)) return texture;
    return MobileItems::IconOf(id);
}

// Tries the target icon, then the built-in art named after the number, then the item icon of the
// same number. BindEncyclopediaRow passes a monster's portrait number here, not the monster's own
// id.
std::shared_ptr<const ui::Texture> Encyclopedia::EncyclopediaPortrait(std::int32_t id) {
    if (auto texture = TargetHud::TargetIcon(id)) return texture;
    if (auto texture = MobileContentAssets::LoadBuiltInTexture(std::string(ArtPath) + std::to_string(id))) {
        return texture;
    }
    return MobileItems::IconOf(id);
}

// --- the window ---

void Encyclopedia::OpenEncyclopedia() {
    // The kept window can be shown again only while its language and content revision are the
    // current ones, since its texts and art were fixed when it was built.
    KeptWindow& kept = keptWindow;
    if (kept.overlay && kept.language == T::Code() && kept.contentRevision == MobileContentAssets::Revision()) {
        if (!app_.gameWindows->ShowOverlay(GameMenuPanel::Encyclopedia, kept.overlay)) return;
        // CloseEncyclopedia emptied the control references, so they must be restored before the
        // lines below use them.
        ControlRefs() = kept.controls;
        // What the last visit left that the tab's refresh does not set, as a new window has it.
        encyclopediaCategory->SetIndexWithoutNotify(0);
        encyclopediaList->SetScrollOffset({0, 0});
        encyclopediaDetail->SetScrollOffset({0, 0});
    } else {
        if (!BuildEncyclopedia()) return;
        // Stored only after a successful build, when the control references point at the new
        // window; a failed build leaves the earlier kept window as it was.
        kept = {app_.gameWindows->Overlay(), ControlRefs(), T::Code(), MobileContentAssets::Revision()};
    }
    // Each opening starts on the bestiary. This call also clears the search, fills the rows and
    // draws the detail, so a reused window shows the current data.
    SetEncyclopediaTab(false);
}

// Creates the controls and wires their callbacks but fills in no rows; SetEncyclopediaTab does
// that afterwards. The callbacks capture `this`, so this object must outlive the overlay, which
// stays kept after closing. Returns false before it creates a control when OpenWindow gives no
// body.
bool Encyclopedia::BuildEncyclopedia() {
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::Encyclopedia, T::Text("Encyclopedia", "Encyclopédie"), WindowWidth);
    if (!body) return false;
    if (ui::Element* window = body->Parent()) window->Style().SetHeight(ui::Length::Px(WindowHeight));
    body->AddClass("encyclopedia-body");
    if (const auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) body->AddStyleSheet(sheet);

    ElementRef layout = MobileUi::Element("encyclopedia-layout");
    ElementRef side = MobileUi::Element("encyclopedia-sidebar encyclopedia-pane");
    ApplyFriendsArt(*side, "pane");
    encyclopediaDetail = MobileUi::VerticalScroll(ui::ScrollerVisibility::Auto);
    MobileUi::AddClasses(*encyclopediaDetail, "encyclopedia-detail encyclopedia-pane");
    ApplyFriendsArt(*encyclopediaDetail, "pane");

    encyclopediaSearch = MobileUi::Field(*side, T::Text("Search", "Rechercher"));
    encyclopediaSearch->SetName("encyclopedia-search");
    encyclopediaSearch->SetValueChanged([this](const std::string&, const std::string&) { RefreshEncyclopediaRows(); });
    encyclopediaCategory = std::make_shared<ui::Dropdown>("", CategoryChoices(), 0);
    encyclopediaCategory->SetValueChanged([this](int, const std::string&) { RefreshEncyclopediaRows(); });
    side->Add(encyclopediaCategory);
    encyclopediaListStatus = EncyclopediaText("", "encyclopedia-list-status");
    side->Add(encyclopediaListStatus);
    encyclopediaList = std::make_shared<ui::ListView>(MonsterRowHeight);
    encyclopediaList->AddClass("encyclopedia-list");
    encyclopediaList->SetMakeItem([this] { return MakeEncyclopediaRow(); });
    encyclopediaList->SetBindItem([this](ui::Element& row, std::size_t index) { BindEncyclopediaRow(row, index); });
    // A negative index stands for no selection, and one past the rows has no entry; both are
    // ignored.
    encyclopediaList->SetSelectionChanged([this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < encyclopediaRows.size()) {
            SelectEncyclopediaEntry(encyclopediaRows[static_cast<std::size_t>(index)].Id);
        }
    });
    side->Add(encyclopediaList);
    layout->Add(side);
    layout->Add(encyclopediaDetail);
    body->Add(layout);

    ElementRef tabs = MobileUi::Element("encyclopedia-tabs");
    encyclopediaTabs[0] = MobileUi::Action(
        T::Text("Bestiary", "Bestiaire"), [this] { SetEncyclopediaTab(false); }, "encyclopedia-tab");
    encyclopediaTabs[1] = MobileUi::Action(
        T::Text("Item Codex", "Codex des objets"), [this] { SetEncyclopediaTab(true); }, "encyclopedia-tab");
    tabs->Add(encyclopediaTabs[0]);
    tabs->Add(encyclopediaTabs[1]);
    body->Add(tabs);
    return true;
}

// Builds a row without content. The name "icon" and the class "encyclopedia-row-name" are how
// BindEncyclopediaRow finds the two parts again, so they must change in both places together.
ElementRef Encyclopedia::MakeEncyclopediaRow() {
    ElementRef row = MobileUi::Element("encyclopedia-row");
    auto icon = std::make_shared<ui::Image>();
    icon->SetName("icon");
    icon->SetScaleMode(ui::ScaleMode::Fit);
    icon->SetPickingMode(ui::PickingMode::Ignore);
    row->Add(icon);
    row->Add(EncyclopediaText("", "encyclopedia-row-name"));
    return row;
}

// Sets the icon size on each bind too, because a row made for one tab can be bound for the other.
// An index beyond the current rows leaves the element untouched.
void Encyclopedia::BindEncyclopediaRow(ui::Element& row, std::size_t index) {
    if (index >= encyclopediaRows.size()) return;
    const Row& data = encyclopediaRows[index];
    if (auto* icon = row.Query<ui::Image>("icon")) {
        const float size = encyclopediaShowsItems ? ItemRowIcon : MonsterRowIcon;
        icon->Style().SetWidth(ui::Length::Px(size));
        icon->Style().SetHeight(ui::Length::Px(size));
        icon->SetTexture(encyclopediaShowsItems ? EncyclopediaItemIcon(data.Id, data.Icon)
                                                : EncyclopediaPortrait(data.Icon));
    }
    if (auto* name = row.Query<ui::Label>({}, "encyclopedia-row-name")) {
        name->SetText(encyclopediaShowsItems
                          ? Text::Format("{0}\n#{1}", data.Name, data.Id)
                          : Text::Format("{0}\n{1} {2}", data.Name, T::Text("Lv.", "Niv."), data.Level));
    }
}

void Encyclopedia::MarkTabs() {
    for (std::size_t i = 0; i < encyclopediaTabs.size(); ++i) {
        if (!encyclopediaTabs[i]) continue;
        // Tab 0 is the bestiary and tab 1 the codex: with items shown, i = 1 compares true with
        // true and is active, while i = 0 compares false with true and is not.
        const bool active = (i == 1) == encyclopediaShowsItems;
        ApplyFriendsArt(*encyclopediaTabs[i], active ? "tab-selected" : "tab");
        if (active) {
            encyclopediaTabs[i]->AddClass("encyclopedia-tab-selected");
        } else {
            encyclopediaTabs[i]->RemoveClass("encyclopedia-tab-selected");
        }
    }
}

// The order counts: the flag comes first because the later steps read it, then the controls, the
// rows and last the selection. The first row is selected only when this tab has no entry yet;
// otherwise the earlier entry is drawn again without a new request.
void Encyclopedia::SetEncyclopediaTab(bool items) {
    encyclopediaShowsItems = items;
    // Cleared without notifying, since the callback would rebuild the rows before the row height
    // is set, and they are rebuilt below anyway.
    if (encyclopediaSearch) encyclopediaSearch->SetValueWithoutNotify("");
    if (encyclopediaCategory) {
        encyclopediaCategory->Style().SetDisplay(items ? ui::Display::Flex : ui::Display::None);
    }
    if (encyclopediaList) encyclopediaList->SetRowHeight(items ? ItemRowHeight : MonsterRowHeight);
    MarkTabs();
    // A cursor of 0 or more means that pages are still being fetched, so switching tabs in the
    // meantime does not start a second load.
    if (items && !encyclopediaData->IndexReady() && encyclopediaData->Cursor() < 0) LoadEncyclopediaIndex();
    RefreshEncyclopediaRows();
    const std::int32_t selected = items ? encyclopediaItem : encyclopediaMonster;
    if (selected < 0 && !encyclopediaRows.empty()) {
        SelectEncyclopediaEntry(encyclopediaRows.front().Id);
    } else {
        RenderEncyclopediaDetail();
    }
}

// Rebuilds the rows from the data, tab, search text and category, then brings the list, its
// highlight and the status line into step. Does nothing while the window is closed. An entry the
// filter hides stays selected and in the detail pane; only its highlight goes.
void Encyclopedia::RefreshEncyclopediaRows() {
    if (!encyclopediaList) return;
    const std::string query = encyclopediaSearch ? Trim(encyclopediaSearch->Value()) : std::string();
    // A dropdown without a selection counts as the first choice, and the upper clamp keeps the
    // position within EncyclopediaCategories.
    const int position = encyclopediaCategory ? std::max(encyclopediaCategory->Index(), 0) : 0;
    const std::int32_t category = EncyclopediaCategories[static_cast<std::size_t>(
        std::min<int>(position, static_cast<int>(EncyclopediaCategories.size()) - 1))];
    const MobileEncyclopediaData& data = *encyclopediaData;

    encyclopediaRows.clear();
    if (encyclopediaShowsItems) {
        FilterCodex(category, query);
    } else if (const auto& catalog = app_.targetHud->targetCatalog) {
        std::set<std::int32_t> listed;
        for (const MobileTargetCatalog::Monster& monster : catalog->Monsters) {
            // Noted before the filter is applied, so the second loop adds only monsters that the
            // catalog lacks.
            listed.insert(monster.Vnum);
            std::string name = monster.Name;
            std::int32_t portrait = monster.Portrait, level = monster.Level;
            if (const auto stored = data.Monsters.find(monster.Vnum); stored != data.Monsters.end()) {
                const MobileEncyclopediaData::MonsterInfo& info = stored->second.Info;
                // Stored values replace the catalog's field by field; an empty name or a number of
                // 0 or less counts as not given. With a catalog level of 20 and a stored level of
                // 0, the row shows 20.
                if (!info.Name.empty()) name = info.Name;
                if (info.Portrait > 0) portrait = info.Portrait;
                if (info.Level > 0) level = info.Level;
            }
            if (Matches(monster.Vnum, name, query)) {
                encyclopediaRows.push_back({monster.Vnum, portrait, level, std::move(name)});
            }
        }
        for (const auto& [id, monster] : data.Monsters) {
            // A record without a name has nothing to list; it may be just the pending one that
            // SelectEncyclopediaEntry created.
            if (monster.Info.Name.empty() || listed.contains(id)) continue;
            if (Matches(id, monster.Info.Name, query)) {
                encyclopediaRows.push_back({id, monster.Info.Portrait, monster.Info.Level, monster.Info.Name});
            }
        }
    }
    // FilterCodex delivers the item rows already in order, so only monsters are sorted here.
    if (!encyclopediaShowsItems) {
        const std::string& language = T::Code();
        std::sort(encyclopediaRows.begin(), encyclopediaRows.end(),
                  [&language](const Row& a, const Row& b) { return Collation::Compare(a.Name, b.Name, language) < 0; });
    }

    encyclopediaList->SetItemCount(encyclopediaRows.size());
    encyclopediaList->RefreshItems();
    MarkSelectedRow();

    std::string status;
    // Tested before the empty case, so that an index still on its way does not read as "No
    // results"; the note also stays above the rows of pages already received.
    if (encyclopediaShowsItems && !data.IndexReady() && !encyclopediaIndexFailed) {
        status = T::Text("Loading items…", "Chargement des objets…");
    } else if (encyclopediaRows.empty()) {
        status = T::Text("No results", "Aucun résultat");
    }
    encyclopediaListStatus->SetText(status);
    encyclopediaListStatus->Style().SetDisplay(status.empty() ? ui::Display::None : ui::Display::Flex);
}

// Looks the entry up by id because its position changes with the filter and the order; -1 clears
// the highlight. SelectEncyclopediaEntry calls this, so a notification here would lead straight
// back into it.
void Encyclopedia::MarkSelectedRow() {
    if (!encyclopediaList) return;
    const std::int32_t selected = encyclopediaShowsItems ? encyclopediaItem : encyclopediaMonster;
    const auto row = std::find_if(encyclopediaRows.begin(), encyclopediaRows.end(),
                                  [selected](const Row& r) { return r.Id == selected; });
    encyclopediaList->SetSelectedIndexWithoutNotify(
        row == encyclopediaRows.end() ? -1 : static_cast<int>(row - encyclopediaRows.begin()));
}

// Works in two stages: a sorted index of the items, rebuilt only when its inputs change, and a
// filter over it for each search. Matches are kept as positions in the index, so the rows come out
// sorted without a sort per keystroke. They are appended, so the caller must have cleared
// encyclopediaRows.
void Encyclopedia::FilterCodex(std::int32_t category, const std::string& query) {
    const MobileEncyclopediaData& data = *encyclopediaData;
    CodexIndex& codex = codexIndex;
    const std::string& language = T::Code();
    // The pointer and size tests would miss an entry changed in place; codexStale, set on each
    // index change, covers that.
    if (codexStale || codex.data != &data || codex.size != data.Index.size() || codex.language != language ||
        codex.contentRevision != MobileContentAssets::Revision()) {
        // Starting from an empty index also drops the remembered matches, whose positions belong
        // to the old entries.
        codex = {};
        codex.data = &data;
        codex.size = data.Index.size();
        codex.language = language;
        codex.contentRevision = MobileContentAssets::Revision();
        codexStale = false;
        std::vector<std::pair<std::string, CodexEntry>> keyed;
        keyed.reserve(data.Index.size());
        for (const auto& [id, entry] : data.Index) {
            std::string name = EncyclopediaItemName(id, entry.Name);
            // Both keys are computed once per item, so sorting and searching compare plain strings
            // instead of collating names pair by pair.
            std::string sortKey = Collation::SortKey(name, language);
            std::string searchKey = Collation::SearchKey(name);
            keyed.emplace_back(
                std::move(sortKey),
                CodexEntry{
                    id, {entry.Icon, entry.Category, std::move(name)}, std::to_string(id), std::move(searchKey)});
        }
        // Equal sort keys fall back to the id, which gives the same order on each rebuild.
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second.Id < b.second.Id;
        });
        codex.entries.reserve(keyed.size());
        for (auto& [key, entry] : keyed) codex.entries.push_back(std::move(entry));
    }
    // Names are searched in key form and ids as plain text, so the query is needed in both forms.
    const std::string queryKey = Collation::SearchKey(query);
    const auto matches = [&](const CodexEntry& entry) {
        return (category < 0 || entry.Shown.Category == category) &&
               (query.empty() || entry.IdText.find(query) != std::string::npos ||
                entry.Key.find(queryKey) != std::string::npos);
    };
    // What a longer search matches, the shorter one it grew from matched too.
    const bool narrows = codex.searched && codex.category == category && query.find(codex.query) != std::string::npos &&
                         queryKey.find(codex.queryKey) != std::string::npos;
    std::vector<std::uint32_t> found;
    // Going from "23" to "123" rechecks only the earlier matches, since whatever contains 123
    // contains 23; going back, or changing the category, scans the whole index. Both the query and
    // its key must contain the earlier ones, because ids are matched by the first and names by the
    // second.
    if (narrows) {
        for (const std::uint32_t at : codex.matches) {
            if (matches(codex.entries[at])) found.push_back(at);
        }
    } else {
        for (std::uint32_t at = 0; at < codex.entries.size(); ++at) {
            if (matches(codex.entries[at])) found.push_back(at);
        }
    }
    codex.searched = true;
    codex.category = category;
    codex.query = query;
    codex.queryKey = queryKey;
    codex.matches = std::move(found);
    encyclopediaRows.reserve(codex.matches.size());
    for (const std::uint32_t at : codex.matches) {
        const CodexEntry& entry = codex.entries[at];
        // Item rows carry no level, so 0 fills the field; BindEncyclopediaRow shows the id in its
        // place.
        encyclopediaRows.push_back({entry.Id, entry.Shown.Icon, 0, entry.Shown.Name});
    }
}

// Makes the entry current for the shown tab and requests it when it has no record or its last
// attempt failed. A pending or answered record is used as it is, so selecting the entry again
// sends nothing. The record is marked pending before the request starts, because the wait for the
// answer tests that flag.
void Encyclopedia::SelectEncyclopediaEntry(std::int32_t id) {
    // The callbacks hold this pointer rather than the member, so they reach the data they were
    // started for even after ResetEncyclopedia has put a new object in place.
    const std::shared_ptr<MobileEncyclopediaData> data = encyclopediaData;
    if (encyclopediaShowsItems) {
        encyclopediaItem = id;
        const auto record = data->Items.find(id);
        if (record == data->Items.end() || record->second.Failed) {
            data->Items[id] = {};
            data->Items[id].Pending = true;
            RequestEncyclopediaEntry(
                {Text::Format("itemary item {0}", id)}, [data, id] { return data->Items[id].Pending; },
                [data, id] {
                    data->Items[id].Pending = false;
                    data->Items[id].Failed = true;
                },
                true);
        }
    } else {
        // The chosen skill goes with the monster shown before: it is dropped on a change and kept
        // when the same monster is selected again.
        if (id != encyclopediaMonster) encyclopediaSkill = -1;
        encyclopediaMonster = id;
        const auto record = data->Monsters.find(id);
        if (record == data->Monsters.end() || record->second.Failed) {
            // A retried monster keeps what it is called while its entry loads again.
            MobileEncyclopediaData::Monster fresh;
            // Copied before the assignment below, which overwrites the record it comes from.
            if (record != data->Monsters.end()) fresh.Info = record->second.Info;
            fresh.Pending = true;
            data->Monsters[id] = std::move(fresh);
            RequestEncyclopediaEntry(
                {Text::Format("itemary monster {0}", id), Text::Format("itemary monster-icons {0}", id),
                 Text::Format("bestiary_loc {0}", id)},
                [data, id] { return data->Monsters[id].Pending; },
                [data, id] {
                    data->Monsters[id].Pending = false;
                    data->Monsters[id].Failed = true;
                },
                true);
        }
    }
    MarkSelectedRow();
    if (encyclopediaDetail) encyclopediaDetail->SetScrollOffset({0, 0});
    RenderEncyclopediaDetail();
}

// Clears the pane first, so repeated calls do not pile up elements. With no entry selected it
// stays empty, except for the retry button after a failed item index.
void Encyclopedia::RenderEncyclopediaDetail() {
    if (!encyclopediaDetail) return;
    ui::Element& pane = encyclopediaDetail->Content();
    pane.Clear();
    if (encyclopediaShowsItems && encyclopediaIndexFailed) {
        pane.Add(
            MobileUi::Action(T::Text("Retry item list", "Recharger les objets"), [this] { LoadEncyclopediaIndex(); }));
    }
    const std::int32_t selected = encyclopediaShowsItems ? encyclopediaItem : encyclopediaMonster;
    if (selected < 0) return;
    if (encyclopediaShowsItems) {
        RenderEncyclopediaItem(selected);
    } else {
        RenderEncyclopediaMonster(selected);
    }
}

// The target is stored before SetEncyclopediaTab runs, so that it finds an entry selected and does
// not select, and request, the first row instead. SelectEncyclopediaEntry then sends the request
// if one is needed.
void Encyclopedia::OpenEncyclopediaLink(std::int32_t id, bool item) {
    if (item) {
        encyclopediaItem = id;
    } else {
        if (id != encyclopediaMonster) encyclopediaSkill = -1;
        encyclopediaMonster = id;
    }
    SetEncyclopediaTab(item);
    SelectEncyclopediaEntry(id);
    RefreshEncyclopediaRows();
}

// Receive takes in the packet and sets `id`; the switch then redraws only what the change touches.
// An answer for the other tab or another entry causes no redraw.
void Encyclopedia::HandleEncyclopediaPacket(const GamePacket& fields) {
    std::int32_t id = -1;
    const auto change = encyclopediaData->Receive(fields, id);
    switch (change) {
        case MobileEncyclopediaData::Change::Index:
            // Set before the refresh below, and left set while the window is closed, so the next
            // codex search includes the new page.
            codexStale = true;
            // The index keeps loading page by page whether or not the window is open.
            if (encyclopediaData->Cursor() >= 0) RequestEncyclopediaIndex(encyclopediaData->Cursor());
            if (!encyclopediaShowsItems) break;
            RefreshEncyclopediaRows();
            // The list is tested because rows from an earlier visit can remain after the window
            // has closed, and nothing should be selected then.
            if (encyclopediaList && encyclopediaItem < 0 && !encyclopediaRows.empty()) {
                SelectEncyclopediaEntry(encyclopediaRows.front().Id);
            }
            break;
        case MobileEncyclopediaData::Change::Monster:
            if (encyclopediaShowsItems || id != encyclopediaMonster) break;
            // A monster outside the catalog has no row until its name arrives, so the rows are
            // rebuilt when the current one is not among them.
            if (std::none_of(encyclopediaRows.begin(), encyclopediaRows.end(),
                             [id](const Row& r) { return r.Id == id; })) {
                RefreshEncyclopediaRows();
            }
            RenderEncyclopediaDetail();
            break;
        case MobileEncyclopediaData::Change::Item:
            if (encyclopediaShowsItems && id == encyclopediaItem) RenderEncyclopediaDetail();
            break;
        case MobileEncyclopediaData::Change::SkillUsers:
            if (!encyclopediaShowsItems && id == encyclopediaSkill) RenderEncyclopediaDetail();
            break;
        case MobileEncyclopediaData::Change::None:
            break;
    }
}

// Clears the failure flag, so the status line reads as loading again, and asks for the first page
// only; HandleEncyclopediaPacket requests each following one.
void Encyclopedia::LoadEncyclopediaIndex() {
    encyclopediaData->StartIndex();
    encyclopediaIndexFailed = false;
    RequestEncyclopediaIndex(0);
}

void Encyclopedia::RequestEncyclopediaIndex(std::int32_t cursor) {
    Spawn(app_.GetEngine().GetMainLoop(), AwaitIndexPage(cursor), "Encyclopedia::AwaitIndexPage");
}

// Sends one page request and then serves as its timeout. If the cursor has moved from 0 to, say,
// 50 when the wait ends, the page came and this call stops quietly, as the request for 50 has its
// own wait. Without a connection, or when sending fails, the wait is skipped and the load fails at
// once.
Task<void> Encyclopedia::AwaitIndexPage(std::int32_t cursor) {
    // Read before any wait: once it is set the app may be gone, and nothing of it is touched.
    const CancellationToken destruction = app_.lifetime.Token();
    const std::shared_ptr<MobileEncyclopediaData> data = encyclopediaData;
    const std::shared_ptr<GameConnection> connection = app_.game;
    if (connection) {
        Task<bool> sending = connection->Send(Text::Format("itemary list {0}", cursor));
        if (co_await std::move(sending) && !destruction.IsCancellationRequested())
            co_await Delay(AnswerSeconds, destruction);
    }
    if (destruction.IsCancellationRequested()) co_return;
    // A page end moves the cursor on; one that never came ends the load with what has arrived.
    if (app_.game != connection || encyclopediaData != data || data->Cursor() != cursor) co_return;
    data->StopIndex();
    encyclopediaIndexFailed = true;
    if (!encyclopediaShowsItems) co_return;
    RefreshEncyclopediaRows();
    RenderEncyclopediaDetail();
}

void Encyclopedia::RequestEncyclopediaEntry(std::vector<std::string> packets, std::function<bool()> pending,
                                            std::function<void()> fail, bool refreshDetail) {
    Spawn(app_.GetEngine().GetMainLoop(),
          AwaitEntry(std::move(packets), std::move(pending), std::move(fail), refreshDetail),
          "Encyclopedia::AwaitEntry");
}

// Sends the packets in order, stops at the first that fails, and waits once for the answers
// together. `fail` runs only if connection and data are still those of the start and the entry is
// still pending; a failed send gets there without the wait. The arguments are taken by value
// because the coroutine can go on after RequestEncyclopediaEntry has returned, when references to
// its parameters would dangle.
Task<void> Encyclopedia::AwaitEntry(std::vector<std::string> packets, std::function<bool()> pending,
                                    std::function<void()> fail, bool refreshDetail) {
    const CancellationToken destruction = app_.lifetime.Token();
    const std::shared_ptr<MobileEncyclopediaData> data = encyclopediaData;
    const std::shared_ptr<GameConnection> connection = app_.game;
    bool sent = connection != nullptr;
    for (std::size_t i = 0; sent && i < packets.size(); ++i) {
        Task<bool> sending = connection->Send(packets[i]);
        sent = co_await std::move(sending) && !destruction.IsCancellationRequested();
    }
    if (sent) co_await Delay(AnswerSeconds, destruction);
    // The token is a local copy and can be asked even when the app is gone; the members below may
    // be read only after this test.
    if (destruction.IsCancellationRequested()) co_return;
    if (app_.game != connection || encyclopediaData != data || !pending()) co_return;
    fail();
    if (refreshDetail) RenderEncyclopediaDetail();
}

// Drops only this object's references; the kept window holds its own copy for the next opening.
// The null tests on controls elsewhere rely on this, since packets can arrive while the window is
// closed.
void Encyclopedia::CloseEncyclopedia() {
    ControlRefs() = Controls();
}

void Encyclopedia::ResetEncyclopedia() {
    CloseEncyclopedia();
    // Replaced rather than emptied: running waits compare this pointer with the one they started
    // with, and so end without marking anything in the new data as failed.
    encyclopediaData = std::make_shared<MobileEncyclopediaData>();
    encyclopediaRows.clear();
    codexIndex = {};
    codexStale = true;
    encyclopediaIndexFailed = false;
    encyclopediaMonster = -1;
    encyclopediaItem = -1;
    encyclopediaSkill = -1;
}

}  // namespace quorvel
