// The pages of the encyclopedia's detail pane: an item with its box contents and sources, a monster with its
// skills, drops and spawn maps. Pages are drawn whole from the store at every redraw.
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/Inspection.h"
#include "combat/Skills.h"
#include "content/Encyclopedia.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "platform/core/DeviceCulture.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Foldout.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/TargetHud.h"

namespace quorvel {

namespace {

using T = MobileLanguage;

// Edge length in pixels of the square picture beside the title; a monster's portrait is drawn
// larger than an item's icon.
constexpr float ItemHeadingSize = 36;
constexpr float MonsterHeadingSize = 52;
constexpr std::size_t RewardsPerRow = 4;

// The picture ignores the pointer so that a press on it reaches the button it sits in, as in Link.
ImageRef Picture(std::shared_ptr<const ui::Texture> texture) {
    auto image = std::make_shared<ui::Image>();
    image->SetTexture(std::move(texture));
    image->SetScaleMode(ui::ScaleMode::Fit);
    image->SetPickingMode(ui::PickingMode::Ignore);
    return image;
}

// A strip that scrolls sideways, for the monster page's skills and maps; the vertical scroller is
// hidden because the strip has one row.
std::shared_ptr<ui::ScrollView> HorizontalScroll(std::string_view classes) {
    auto scroll = std::make_shared<ui::ScrollView>(ui::ScrollViewMode::Horizontal);
    scroll->SetVerticalScrollerVisibility(ui::ScrollerVisibility::Hidden);
    MobileUi::AddClasses(*scroll, classes);
    return scroll;
}

}  // namespace

// --- building blocks ---

void Encyclopedia::AddEncyclopediaHeading(ui::Element& pane, std::string title, std::shared_ptr<const ui::Texture> icon,
                                          float size) {
    ElementRef heading = MobileUi::Element("encyclopedia-heading");
    ImageRef image = Picture(std::move(icon));
    // The same size goes to width and height, and the Fit mode of Picture scales a texture of
    // another shape into that square.
    image->Style().SetWidth(ui::Length::Px(size));
    image->Style().SetHeight(ui::Length::Px(size));
    heading->Add(image);
    heading->Add(EncyclopediaText(std::move(title), "encyclopedia-title"));
    pane.Add(heading);
}

// Adds a button with an answer line below it. Nothing is sent while the page is drawn: the command
// goes out when the button is pressed, and each further press sends it again.
void Encyclopedia::AddEncyclopediaInspection(ui::Element& pane, std::string command, std::int32_t vnum, bool creature) {
    LabelRef line = EncyclopediaText("", "encyclopedia-copy");
    // An empty label is a line tall: until it has something to say it takes no room, so the page below it does
    // not start a blank line lower and run past the pane's first view.
    line->SetDisplayed(false);
    // The button's action and the answer's callback hold the label weakly, since an answer can
    // arrive after a redraw has replaced the page. The lock then fails and the answer is dropped,
    // instead of keeping a discarded label alive.
    std::weak_ptr<ui::Label> weakLine = line;
    pane.Add(MobileUi::Action(T::Text("Inspect", "Examiner"), [this, weakLine, command, vnum, creature] {
        const LabelRef shown = weakLine.lock();
        if (!shown) return;
        shown->SetDisplayed(true);
        // The loading text is set before the request is made, so an answer delivered during the
        // call would not be overwritten by it.
        shown->SetText(T::Text("Loading details…", "Chargement des détails…"));
        app_.inspection->RequestInspection(
            command, vnum, creature,
            [weakLine](const std::string& text) {
                const LabelRef target = weakLine.lock();
                // A label can still exist while it is no longer part of a window, so being
                // attached is checked as well as being alive.
                if (!target || !target->IsAttached()) return;
                target->SetText(
                    text.empty() ? T::Text("No additional statistics.", "Aucune statistique supplémentaire.") : text);
            },
            -1, nullptr, nullptr);
    }));
    pane.Add(line);
}

// The button's own caption stays empty because the picture and the text are added as its children.
ButtonRef Encyclopedia::Link(std::string title, std::shared_ptr<const ui::Texture> icon, std::function<void()> select) {
    auto link = std::make_shared<ui::Button>("", std::move(select));
    link->AddClass("encyclopedia-link");
    link->Add(Picture(std::move(icon)));
    link->Add(EncyclopediaText(std::move(title), "encyclopedia-link-text"));
    return link;
}

void Encyclopedia::AddEncyclopediaLink(ui::Element& pane, std::string title, std::shared_ptr<const ui::Texture> icon,
                                       std::function<void()> select) {
    pane.Add(Link(std::move(title), std::move(icon), std::move(select)));
}

ButtonRef Encyclopedia::EncyclopediaIconButton(std::shared_ptr<const ui::Texture> icon, const std::string& name,
                                               std::function<void()> select) {
    // A missing picture leaves the name to show what the button is.
    auto button = std::make_shared<ui::Button>(icon ? "" : name, std::move(select));
    button->AddClass("encyclopedia-skill");
    button->Style().SetBackgroundImage(std::move(icon));
    // With a picture the button carries no caption, so the tooltip is where the name can be read.
    button->SetTooltip(name);
    return button;
}

// One map with a pin for each spawn cell. Without a picture from either path the tile still gets
// its pins and its name.
ElementRef Encyclopedia::EncyclopediaMapTile(std::int32_t map, const MobileEncyclopediaData::Location& location) {
    ElementRef tile = MobileUi::Element("encyclopedia-map-tile");
    ElementRef image = MobileUi::Element("encyclopedia-map-image");
    // Two places are tried in order: for map 5, first "Quorvel/Navigation/5.mini", then
    // "Quorvel/Encyclopedia/Maps/5".
    auto picture = MobileContentAssets::LoadBuiltInTexture(Text::Format("Quorvel/Navigation/{0}.mini", map));
    if (!picture) picture = MobileContentAssets::LoadBuiltInTexture(Text::Format("{0}Maps/{1}", ArtPath, map));
    image->Style().SetBackgroundImage(std::move(picture));
    // Loaded once before the loop, and the same texture is shared by all the pins of the tile.
    const auto marker = MobileContentAssets::LoadBuiltInTexture(std::string(ArtPath) + "spawn-marker");
    for (const auto& [x, y] : location.Cells) {
        ElementRef pin = MobileUi::Element("encyclopedia-map-pin");
        pin->SetPickingMode(ui::PickingMode::Ignore);
        pin->Style().SetBackgroundImage(marker);
        pin->Style().SetPosition(ui::Position::Absolute);
        // The half moves the pin from the cell's edge to its middle: x 1 on a map 4 cells wide
        // gives 1.5 * 100 / 4 = 37.5 percent. A percentage keeps the pin on its cell at whatever
        // size the style gives the image. Width and Height are divisors and must not be zero.
        pin->Style().SetLeft(ui::Length::Percent((x + 0.5f) * 100.0f / static_cast<float>(location.Width)));
        pin->Style().SetTop(ui::Length::Percent((y + 0.5f) * 100.0f / static_cast<float>(location.Height)));
        image->Add(pin);
    }
    tile->Add(image);
    std::string name = MobileItems::MessageOf(Text::Format("MAP_NAME_{0}", map));
    // A map without a name text is shown by its number, such as "Map 5".
    if (name.empty()) name = Text::Format(T::Text("Map {0}", "Carte {0}"), map);
    tile->Add(EncyclopediaText(std::move(name), "encyclopedia-map-name"));
    return tile;
}

// Draws one of four states of the skill's record: a button that asks for the users when there is
// no record or the last request failed, a list when users are known, a line saying there are none,
// or a loading line while the answer is awaited.
void Encyclopedia::AddSkillUsers(ui::Element& pane, std::int32_t skill) {
    const std::shared_ptr<MobileEncyclopediaData> data = encyclopediaData;
    const auto record = data->UsersBySkill.find(skill);
    const std::string title = T::Text("Monsters using this skill", "Monstres utilisant cette compétence");
    if (record == data->UsersBySkill.end() || record->second.Failed) {
        pane.Add(MobileUi::Action(title, [this, data, skill] {
            // A new record takes the place of a missing or failed one before the request goes out.
            // The redraw at the end of this action then finds a record, so the loading line
            // replaces the button and the same request is not offered twice.
            data->UsersBySkill[skill] = {};
            RequestEncyclopediaEntry(
                {Text::Format("itemary skill-users {0}", skill)},
                [data, skill] { return !data->UsersBySkill[skill].Ready; },
                [data, skill] { data->UsersBySkill[skill].Failed = true; }, true);
            RenderEncyclopediaDetail();
        }));
        return;
    }
    const MobileEncyclopediaData::SkillUsers& users = record->second;
    if (users.Ready && !users.Monsters.empty()) {
        auto foldout = std::make_shared<ui::Foldout>(title, true);
        for (const auto& [monster, serverName] : users.Monsters) {
            // Structured bindings are not captured by every compiler we build with.
            const std::int32_t id = monster;
            std::string name = serverName;
            // The client's own catalogue name wins when the catalogue is loaded and knows the
            // monster; otherwise the server's name stays.
            if (const auto& catalog = app_.targetHud->targetCatalog) {
                const std::string known = catalog->FindMonster(id).Name;
                if (!known.empty()) name = known;
            }
            foldout->Content().Add(MobileUi::Action(std::move(name), [this, id] { OpenEncyclopediaLink(id, false); }));
        }
        pane.Add(foldout);
        return;
    }
    pane.Add(EncyclopediaText(users.Ready ? T::Text("No known users.", "Aucun utilisateur connu.")
                                          : T::Text("Loading monsters…", "Chargement des monstres…"),
                              "encyclopedia-copy"));
}

// Adds an empty host that fills itself, so the caller need not know whether the item is a box. The
// redraw closure reads the store each time; attaching subscribes it to the box and sends the
// request if needed, detaching ends the subscription.
void Encyclopedia::AddBoxRewards(ui::Element& parent, std::int32_t id, std::function<void(std::int32_t vnum)> inspect) {
    // Numbers outside the range, such as 0 or 32768, get no block and no request.
    if (id < 1 || id > MaxInspectedItem) return;
    const std::shared_ptr<MobileEncyclopediaData> data = encyclopediaData;
    // Makes sure the box has an entry before the callbacks below work on it.
    data->Boxes[id];
    ElementRef host = MobileUi::Element("item-box-rewards-host");
    // A plain pointer, because the host owns the callbacks that hold the redraw closure: a shared
    // pointer in there would make the host own itself and never be freed. It is valid only as long
    // as the host lives, which is why the subscription has to end when the host leaves the window.
    ui::Element* self = host.get();

    auto redraw = [data, id, self, inspect = std::move(inspect)] {
        // The closure runs at each attach and each update, so old cells are removed first;
        // otherwise the rewards would be listed again below themselves.
        self->Clear();
        const MobileEncyclopediaData::Box& box = data->Boxes[id];
        // An unanswered box and an item without rewards both leave the host empty, without even a
        // title.
        if (!box.Ready || box.Rewards.empty()) return;
        self->Add(EncyclopediaText(T::Text("Possible rewards", "Butins possibles"), "game-pane-title"));
        ElementRef row;
        for (std::size_t i = 0; i < box.Rewards.size(); ++i) {
            const MobileEncyclopediaData::Reward& reward = box.Rewards[i];
            // A new row starts at rewards 0, 4, 8 and so on: six rewards give a row of four and a
            // row of two.
            if (i % RewardsPerRow == 0) {
                row = MobileUi::Element("item-box-rewards");
                self->Add(row);
            }
            ElementRef cell = MobileUi::Element("item-box-reward");
            // A reward number of 0 or less is the outcome of drawing nothing. It keeps its name
            // and chance but gets no icon, count or View button.
            if (reward.Vnum > 0) {
                ImageRef icon = Picture(MobileItems::IconOf(reward.Vnum));
                icon->AddClass("item-box-reward-icon");
                cell->Add(icon);
            }
            std::string name = reward.Vnum > 0 ? MobileItems::NameOf(reward.Vnum) : T::Text("Empty", "Vide");
            if (reward.Vnum > 0 && reward.Count >= 2) name = Text::Format("{0} ×{1}", name, reward.Count);
            cell->Add(EncyclopediaText(std::move(name), "item-box-reward-label"));
            // The chance is the reward's share of its pool: a weight of 5 in a pool of 200 gives
            // 2.5 percent. Pool must not be zero.
            const double chance = 100.0 * reward.Weight / static_cast<double>(reward.Pool);
            cell->Add(EncyclopediaText(DeviceCulture::Decimal(chance, 0, 2) + "%", "item-box-reward-label"));
            // The button is left out when the caller passed no inspect function. The number is
            // copied because the action outlives this pass over the rewards.
            if (reward.Vnum > 0 && inspect) {
                const std::int32_t vnum = reward.Vnum;
                cell->Add(MobileUi::Action(T::Text("View", "Voir"), [inspect, vnum] { inspect(vnum); }));
            }
            row->Add(cell);
        }
    };

    // While on screen the block follows its box; a box not known nor asked for is asked for when it shows.
    auto subscription = std::make_shared<std::uint64_t>(0);
    host->RegisterCallback<ui::AttachToPanelEvent>([this, data, id, redraw, subscription](ui::AttachToPanelEvent&) {
        MobileEncyclopediaData::Box& box = data->Boxes[id];
        // Zero stands for no subscription. The check keeps one subscription per host if it is
        // attached more than once.
        if (*subscription == 0) *subscription = box.AddUpdated(redraw);
        redraw();
        // A box already answered or asked for needs no second request, so two blocks of the same
        // box share one answer, each through its own subscription.
        if (box.Ready || box.Pending) return;
        box.Rejected = false;
        // Set before the request because the time-out check reads this flag to tell whether an
        // answer is still awaited, and other blocks of the box read it to hold back their own
        // request.
        box.Pending = true;
        // The last argument is false because the block redraws through its subscription: the
        // detail pane need not be rebuilt, and the block may stand in another window. On a
        // time-out the box is finished as unsuccessful.
        RequestEncyclopediaEntry(
            {Text::Format("itemary box {0}", id)}, [data, id] { return data->Boxes[id].Pending; },
            [data, id] { data->Boxes[id].Finish(false); }, false);
    });
    host->RegisterCallback<ui::DetachFromPanelEvent>([data, id, subscription](ui::DetachFromPanelEvent&) {
        // The stored closure holds the host's plain pointer and also the store that keeps it, so
        // removing it prevents calls on a host that is gone and breaks that circle. Setting the
        // number back to zero lets a later attach subscribe again.
        data->Boxes[id].RemoveUpdated(std::exchange(*subscription, 0));
    });
    // Added after both callbacks are registered: if the parent is already in a window, the attach
    // event comes with this call and would otherwise be missed.
    parent.Add(host);
}

// --- the item page ---

void Encyclopedia::RenderEncyclopediaItem(std::int32_t id) {
    ui::Element& pane = encyclopediaDetail->Content();
    const MobileEncyclopediaData& data = *encyclopediaData;
    const auto indexed = data.Index.find(id);
    // An item missing from the index, perhaps reached by a link, gets an empty entry, and the page
    // is still drawn from its number.
    const MobileEncyclopediaData::IndexEntry entry =
        indexed == data.Index.end() ? MobileEncyclopediaData::IndexEntry{} : indexed->second;
    AddEncyclopediaHeading(pane, EncyclopediaItemName(id, entry.Name), EncyclopediaItemIcon(id, entry.Icon),
                           ItemHeadingSize);
    if (id >= 1 && id <= MaxInspectedItem) AddEncyclopediaInspection(pane, Text::Format("eqinfo 2 {0}", id), id, false);
    std::string description = MobileItems::DescriptionOf(id);
    if (!description.empty()) pane.Add(EncyclopediaText(std::move(description), "encyclopedia-copy"));
    AddBoxRewards(pane, id, [this](std::int32_t reward) { OpenEncyclopediaLink(reward, true); });

    const auto record = data.Items.find(id);
    // Three outcomes: a ready record lists its sources, a failed one offers a retry, and a record
    // that is absent or neither of these shows the loading line. Ready is tested first, so it wins
    // over Failed.
    if (record != data.Items.end() && record->second.Ready) {
        const auto& sources = record->second.Sources;
        if (sources.empty()) {
            pane.Add(EncyclopediaText(T::Text("No acquisition source in current content.",
                                              "Aucune source d'obtention dans le contenu actuel."),
                                      "encyclopedia-copy"));
            return;
        }
        // Groups in the order of their first source.
        std::vector<std::pair<std::string, std::shared_ptr<ui::Foldout>>> groups;
        for (const auto& entry : sources) {
            const MobileEncyclopediaData::Source& source = entry.second;
            // Sources of one kind share a foldout even when they are not neighbours: kinds A, B, A
            // give two groups, with the first and third source in A. The vector is searched in
            // order, which keeps the groups in order too.
            auto group =
                std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == source.Kind; });
            if (group == groups.end()) {
                auto foldout = std::make_shared<ui::Foldout>(source.Kind, true);
                foldout->AddClass("encyclopedia-source-group");
                pane.Add(foldout);
                groups.emplace_back(source.Kind, foldout);
                group = std::prev(groups.end());
            }
            ui::Element& content = group->second->Content();
            content.Add(EncyclopediaText(source.Name, "game-pane-title"));
            content.Add(EncyclopediaText(source.Details, "encyclopedia-copy"));
            // Monster number 0 counts as a real monster here, while an item link needs a number
            // above 0. A source with both gets both links.
            if (source.Monster >= 0) {
                const std::int32_t monster = source.Monster;
                AddEncyclopediaLink(
                    content, T::Text("Open Bestiary", "Ouvrir le Bestiaire"),
                    source.Portrait > 0 ? EncyclopediaPortrait(source.Portrait) : EncyclopediaItemIcon(source.Item, 0),
                    [this, monster] { OpenEncyclopediaLink(monster, false); });
            }
            if (source.Item > 0) {
                const std::int32_t item = source.Item;
                AddEncyclopediaLink(content, T::Text("Open Item Codex", "Ouvrir le Codex"),
                                    EncyclopediaItemIcon(item, 0), [this, item] { OpenEncyclopediaLink(item, true); });
            }
        }
    } else if (record != data.Items.end() && record->second.Failed) {
        pane.Add(
            MobileUi::Action(T::Text("Retry item", "Recharger l'objet"), [this, id] { SelectEncyclopediaEntry(id); }));
    } else {
        pane.Add(EncyclopediaText(T::Text("Loading sources…", "Chargement des sources…"), "encyclopedia-copy"));
    }
}

// --- the monster page ---

void Encyclopedia::ShowSkillDetails(ui::Element& details, const MobileEncyclopediaData::Monster& monster,
                                    const MobileEncyclopediaData::Skill& skill) {
    // The details box is reused for each skill pressed, so the previous skill's text and users are
    // removed first.
    details.Clear();
    std::string text;
    const auto known = app_.skills->skillRanges.find(skill.Id);
    // Skill 0 is the basic attack, whose lines come from the monster's record. For other skills
    // the client's catalogue gives name, range and cooldown; a skill it lacks shows just the
    // server's name.
    if (skill.Id == 0) {
        text = T::Text("Basic Attack", "Attaque de base");
        for (const std::string& line : monster.BasicAttack) text += "\n" + line;
    } else if (known != app_.skills->skillRanges.end()) {
        const std::string name = known->second.Name && !known->second.Name->empty() ? *known->second.Name : skill.Name;
        // The interval is kept in tenths of a second: 45 is shown as 4.5 seconds.
        text = Text::Format("{0}\n{1} {2} · {3} {4}s", name, T::Text("Range", "Portée"), known->second.Range,
                            T::Text("Cooldown", "Recharge"),
                            DeviceCulture::Decimal(known->second.IntervalTenths / 10.0, 1, 1));
    } else {
        text = skill.Name;
    }
    details.Add(EncyclopediaText(std::move(text), "encyclopedia-copy"));
    // The basic attack has no list of users, so skill 0 is left out.
    if (skill.Id > 0) AddSkillUsers(details, skill.Id);
}

void Encyclopedia::RenderEncyclopediaMonster(std::int32_t id) {
    const MobileEncyclopediaData& data = *encyclopediaData;
    const auto record = data.Monsters.find(id);
    // Without a record nothing is drawn, not even a heading; the sections below all read from it.
    if (record == data.Monsters.end()) return;
    const MobileEncyclopediaData::Monster& monster = record->second;
    ui::Element& pane = encyclopediaDetail->Content();

    const auto& catalog = app_.targetHud->targetCatalog;
    const MobileTargetCatalog::Monster entry = catalog ? catalog->FindMonster(id) : MobileTargetCatalog::Monster{};
    // The server's value comes first, then the catalogue's, and for the name finally the number,
    // such as "#123". Level and portrait follow the same order, with 0 taken as not given.
    std::string name = !monster.Info.Name.empty() ? monster.Info.Name
                       : !entry.Name.empty()      ? entry.Name
                                                  : Text::Format("#{0}", id);
    const std::int32_t level = monster.Info.Level > 0 ? monster.Info.Level : entry.Level;
    const std::int32_t portrait = monster.Info.Portrait > 0 ? monster.Info.Portrait : entry.Portrait;
    AddEncyclopediaHeading(pane, Text::Format("{0} · {1} {2}", name, T::Text("Lv.", "Niv."), level),
                           EncyclopediaPortrait(portrait), MonsterHeadingSize);
    AddEncyclopediaInspection(pane, Text::Format("bestiary_info {0}", id), id, true);
    // A failure does not end the page: the retry button is added and the parts that did arrive are
    // still drawn below it.
    if (monster.Failed) {
        pane.Add(MobileUi::Action(T::Text("Retry entry", "Recharger la fiche"),
                                  [this, id] { SelectEncyclopediaEntry(id); }));
    }

    if (monster.SkillsReady && !monster.Skills.empty()) {
        // Called before the loop because the names there, and the range and cooldown in
        // ShowSkillDetails, are looked up in skillRanges.
        app_.skills->ReadSkillCatalog();
        auto skills = HorizontalScroll("encyclopedia-skills");
        ElementRef details = MobileUi::Element("encyclopedia-skill-details");
        // The pane owns the details box; the skill buttons merely point to it. Both are added to
        // the same pane and replaced together at a redraw.
        ui::Element* detailsView = details.get();
        for (const MobileEncyclopediaData::Skill& skill : monster.Skills) {
            std::string skillName = skill.Name;
            if (skill.Id == 0) {
                skillName = T::Text("Basic Attack", "Attaque de base");
            } else if (const auto known = app_.skills->skillRanges.find(skill.Id);
                       known != app_.skills->skillRanges.end() && known->second.Name && !known->second.Name->empty()) {
                skillName = *known->second.Name;
            }
            // A negative kind becomes a huge unsigned number, so one comparison rejects both ends.
            // Kind 2 takes icon 5124; kind -1 or 4 has no icon and the button shows the skill's
            // name.
            const std::size_t kind = static_cast<std::size_t>(skill.Kind);
            auto icon = kind < EncyclopediaSkillIcons.size()
                            ? MobileContentAssets::LoadBuiltInTexture(std::string(ArtPath) +
                                                                      std::to_string(EncyclopediaSkillIcons[kind]))
                            : nullptr;
            // The button keeps the store and a copy of the skill, and looks the monster up again
            // when pressed, so it depends on no reference into the record from the time of
            // drawing.
            const std::shared_ptr<MobileEncyclopediaData> store = encyclopediaData;
            skills->Content().Add(
                EncyclopediaIconButton(std::move(icon), skillName, [this, store, id, skill, detailsView] {
                    encyclopediaSkill = skill.Id;
                    const auto shown = store->Monsters.find(id);
                    if (shown != store->Monsters.end()) ShowSkillDetails(*detailsView, shown->second, skill);
                }));
            // A redraw starts with an empty details box; the selection remembered by the button's
            // action fills it again, so an arriving answer does not close what the player was
            // reading.
            if (skill.Id == encyclopediaSkill) ShowSkillDetails(*details, monster, skill);
        }
        pane.Add(skills);
        pane.Add(details);
    }

    pane.Add(EncyclopediaText(T::Text("Drops", "Butin"), "game-pane-title"));
    if (!monster.DropsReady) {
        pane.Add(EncyclopediaText(T::Text("Loading drops…", "Chargement du butin…"), "encyclopedia-copy"));
    } else if (monster.Drops.empty()) {
        pane.Add(EncyclopediaText(T::Text("No drops listed.", "Aucun butin indiqué."), "encyclopedia-copy"));
    }
    // Runs in each of the cases above; an empty list simply adds no links.
    for (const MobileEncyclopediaData::Drop& drop : monster.Drops) {
        const std::int32_t vnum = drop.Vnum;
        AddEncyclopediaLink(pane,
                            Text::Format("{0}  ×{1}  ·  {2}%", MobileItems::NameOf(vnum), drop.Count,
                                         DeviceCulture::Decimal(drop.Rate / 100.0, 2, 2)),
                            EncyclopediaItemIcon(vnum, 0), [this, vnum] { OpenEncyclopediaLink(vnum, true); });
    }

    pane.Add(EncyclopediaText(T::Text("Locations", "Emplacements"), "game-pane-title"));
    // Not yet answered and answered without a map are told apart below, so an empty list is not
    // taken for a final answer too early.
    if (monster.LocationsReady && !monster.Locations.empty()) {
        auto maps = HorizontalScroll("encyclopedia-maps");
        for (const auto& [map, location] : monster.Locations) maps->Content().Add(EncyclopediaMapTile(map, location));
        pane.Add(maps);
    } else {
        pane.Add(EncyclopediaText(monster.LocationsReady
                                      ? T::Text("No known spawn location.", "Aucun emplacement connu.")
                                      : T::Text("Loading locations…", "Chargement des emplacements…"),
                                  "encyclopedia-copy"));
    }
}

}  // namespace quorvel
