// The time-space windows: the stone's entry window, the two confirmations and the result with its reward draw.
#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileAppTables.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "group/Timespaces.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/StatusHud.h"
#include "social/Mentorship.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr float EntryWidth = 429;
constexpr float ConfirmationWidth = 340;
constexpr float ResultWidth = 380;
constexpr ui::Edges EntryFrameSlices{16, 58, 48, 60};

// Wraps at the width it is given, so long text breaks into lines rather than running on past the
// edge of these narrow windows.
LabelRef Copy(std::string text, std::string_view classes) {
    LabelRef label = MobileUi::PlainText(std::move(text), classes);
    label->Style().SetWhiteSpace(ui::WhiteSpace::Normal);
    return label;
}

// The texture can be null; the callers here test it and then leave their element without the
// picture.
std::shared_ptr<const ui::Texture> Art(std::string_view name) {
    return MobileContentAssets::LoadTexture(std::string(Timespaces::TimespaceArt) + std::string(name));
}

// "min.max", both integers.
bool TryReadLevels(const std::string& field, std::pair<std::int32_t, std::int32_t>& levels) {
    // "20.40" gives {20, 40}. "20" or "20.x" returns false and leaves levels as it was, so a
    // caller's preset values survive a bad field.
    const std::vector<std::string> parts = Text::Split(field, '.');
    if (parts.size() != 2) return false;
    const auto low = Text::TryParseInt(parts[0]), high = Text::TryParseInt(parts[1]);
    if (!low || !high) return false;
    levels = {*low, *high};
    return true;
}

// A level of zero or less passes, and a maximum of 0 means no upper limit. With {20, 0} level 19
// fails while 20 and 99 pass; with {20, 40} level 41 fails.
bool LevelFits(std::int32_t level, std::pair<std::int32_t, std::int32_t> levels) {
    if (level <= 0) return true;
    return level >= levels.first && (levels.second == 0 || level <= levels.second);
}

}  // namespace

// {20, 0} is written "Level 20+" and {20, 40} "Level 20–40".
std::string Timespaces::TimespaceLevelText(std::int32_t minimum, std::int32_t maximum) {
    const std::string level = MobileLanguage::Text("Level", "Niveau");
    if (maximum == 0) return Text::Format("{0} {1}+", level, minimum);
    return Text::Format("{0} {1}\u2013{2}", level, minimum, maximum);
}

void Timespaces::ApplyTimespaceEntryArt(ui::Element& window) {
    auto frame = Art("frame");
    if (!frame) return;
    window.Style().SetBackgroundImage(std::move(frame));
    window.Style().SetBackgroundSlice(EntryFrameSlices);
}

// Adds one captioned group of reward tiles, read from at most count fields beginning at start.
// Each field is split at its dots: the first part is the item's number and the part at
// quantityPart the amount, so "1012.5" with quantityPart 1 means five of item 1012. Tapping a tile
// writes its amount and name into detail, which the caller adds to the window itself.
void Timespaces::AddTimespaceRewards(ui::Element& root, std::string label, const GamePacket& fields, std::size_t start,
                                     std::size_t count, std::size_t quantityPart, const LabelRef& detail) {
    ElementRef group = MobileUi::Element("timespace-rewards");
    group->Add(MobileUi::PlainText(std::move(label), "timespace-reward-caption"));
    bool any = false;
    for (std::size_t i = start; i < start + count && i < fields.Count(); ++i) {
        const std::vector<std::string> parts = Text::Split(fields[i], '.');
        // Tested before the index below, which needs quantityPart + 1 parts.
        if (parts.size() <= quantityPart) continue;
        const auto vnum = Text::TryParseInt(parts[0]), amount = Text::TryParseInt(parts[quantityPart]);
        // Fields without a positive item number and a positive amount get no tile; "-1.0" is
        // passed over this way.
        if (!vnum || *vnum <= 0 || !amount || *amount <= 0) continue;
        const std::string name = MobileItems::NameOf(*vnum);
        const std::string written = Text::Format("{0} \u00d7 {1}", *amount, name);
        auto entry = MobileUi::Action(
            "", [detail, written] { detail->SetText(written); }, "timespace-reward");
        entry->SetTooltip(name);
        auto icon = std::make_shared<ui::Image>();
        icon->AddClass("timespace-reward-icon");
        icon->SetTexture(MobileItems::IconOf(*vnum));
        icon->SetScaleMode(ui::ScaleMode::Fit);
        // The icon and the amount lie on top of the button; ignoring picks lets a tap on them
        // reach it.
        icon->SetPickingMode(ui::PickingMode::Ignore);
        entry->Add(std::move(icon));
        LabelRef amountText = MobileUi::PlainText(std::to_string(*amount), "timespace-reward-amount");
        amountText->SetPickingMode(ui::PickingMode::Ignore);
        entry->Add(std::move(amountText));
        group->Add(std::move(entry));
        any = true;
    }
    // A group without a single tile is dropped here, so its caption never stands alone.
    if (any) root.Add(std::move(group));
}

// Builds the entry window from the packet: title and description, level range, three reward
// groups, the record and the two start buttons. It does nothing while the page is absent or
// detached.
void Timespaces::ShowTimespaceEntry(const GamePacket& fields) {
    const ElementRef& page = app_.gameWindows->Page();
    if (!page || !page->IsAttached()) return;
    std::string title, description;
    // An "rbr" packet carries its title and description as plain text, parted by the first line
    // feed: "Cave\r\nFind the key" gives "Cave" and "Find the key". Other packets name messages
    // that are looked up.
    if (fields.Is("rbr")) {
        const std::string text = fields.Join(19);
        const std::size_t lf = text.find('\n');
        // Without a line feed lf is npos, so the whole text becomes the title and the description
        // stays empty.
        title = text.substr(0, lf);
        if (!title.empty() && title.back() == '\r') title.pop_back();
        if (lf != std::string::npos) description = text.substr(lf + 1);
    } else {
        title = MobileItems::MessageOf(fields[19]);
        if (fields.Count() > 20) description = MobileItems::MessageOf(fields[20]);
    }
    // {0, 0} stands for no limit and remains when the field cannot be read.
    std::pair<std::int32_t, std::int32_t> levels{0, 0};
    TryReadLevels(fields[4], levels);
    // Copied now because starting the mission resets the member before the request is written; the
    // buttons go on using the cell this window was opened for.
    const std::optional<Cell> stone = timespaceEntryCell;
    // Levels the world knows for the stone's cell replace the packet's. A known pair of zeros is
    // ignored, so that it cannot wipe out a range the packet gave.
    if (std::pair<std::int32_t, std::int32_t> known; stone && app_.world &&
                                                     app_.world->TryGetTimespaceLevels(*stone, known) &&
                                                     (known.first != 0 || known.second != 0)) {
        levels = known;
    }

    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::TimespaceEntry, "Mission", EntryWidth);
    if (!body) return;
    ApplyTimespaceEntryArt(*body->Parent());

    ElementRef block = MobileUi::Element("timespace-description");
    if (auto art = Art("description")) block->Style().SetBackgroundImage(std::move(art));
    block->Add(Copy(title.empty() ? "Time-Space" : title, "game-pane-title"));
    // Without limits the line is left out, as it would read "Level 0+". The tooltip further down
    // cannot show that text either, since every level fits {0, 0}.
    const bool bounded = levels.first != 0 || levels.second != 0;
    const std::string levelText = TimespaceLevelText(levels.first, levels.second);
    if (bounded) block->Add(Copy(levelText, "timespace-leveled"));
    auto scroll = MobileUi::VerticalScroll();
    scroll->AddClass("timespace-description-scroll");
    scroll->Content().Add(Copy(description, "body-copy"));
    block->Add(std::move(scroll));
    body->Add(std::move(block));

    // One label serves all three groups, so a tap in one replaces what another wrote. The groups
    // read fields 6 to 10, 11 to 12 and 13 to 15; field 16 is the record.
    LabelRef detail = Copy("", "timespace-reward-detail");
    AddTimespaceRewards(*body, "Prize draw", fields, 6, 5, 1, detail);
    AddTimespaceRewards(*body, "Special", fields, 11, 2, 1, detail);
    AddTimespaceRewards(*body, "Bonus", fields, 13, 3, 1, detail);
    body->Add(detail);

    const std::string& record = fields[16];
    // "1200.Ann" shows as "High score: 1200 · Ann". Only the first dot splits, so the rest may
    // hold dots of its own. No dot, or a negative score, means no line.
    if (const std::size_t dot = record.find('.'); dot != std::string::npos) {
        if (const auto score = Text::TryParseInt(record.substr(0, dot)); score && *score >= 0) {
            body->Add(
                Copy(Text::Format("High score: {0} \u00b7 {1}", *score, record.substr(dot + 1)), "timespace-leveled"));
        }
    }

    ElementRef actions = MobileUi::Element("timespace-entry-actions");
    const bool fits = LevelFits(app_.statusHud->statusLevel, levels);
    const bool enabled = MobileWorld::HasMapContent(MissionMapId) && fits;
    // Shared by both buttons, which differ only in askMentor. A stone at 12, 30 sends "treq 12 30
    // 1 0"; with no stone the request is "wreq 1".
    const auto start = [this, stone](bool askMentor) {
        timespaceEntryCell.reset();
        const std::string packet = stone ? Text::Format("treq {0} {1} 1 0", stone->x, stone->y) : "wreq 1";
        SendTimespaceOperation("enter", packet, nullptr, askMentor);
        app_.gameWindows->Close();
    };
    auto startButton = MobileUi::Action(
        "Start mission", [start] { start(false); }, "timespace-start");
    // The picture takes the place of the words, which move to the tooltip.
    if (auto art = Art("start")) {
        startButton->SetText("");
        startButton->SetTooltip("Start mission");
        startButton->Style().SetBackgroundImage(std::move(art));
    }
    // Comes after the art's tooltip so that the required level replaces it when the player's level
    // does not fit.
    if (!fits) startButton->SetTooltip(levelText);
    startButton->SetEnabled(enabled);
    actions->Add(std::move(startButton));
    // Assigned before the mentorship refresh at the end, which would otherwise run while the
    // member still held an earlier window's button.
    timespaceMentorEntry = MobileUi::Action(
        MobileLanguage::Text("Enter and ask my mentor", "Entrer et demander mon mentor"), [start] { start(true); },
        "timespace-mentor-entry");
    timespaceMentorEntry->SetEnabled(enabled);
    actions->Add(timespaceMentorEntry);
    body->Add(std::move(actions));
    app_.mentorship->RefreshTimespaceMentorEntry();
    app_.SendWindowPacket("mentor list");
}

// Each answer is an optional packet, and an empty one sends nothing. Cancel and the window's own
// close share one handler, so both give the declined answer.
void Timespaces::ShowTimespaceConfirmation(std::string message, std::string accept, std::optional<std::string> accepted,
                                           std::optional<std::string> declined, bool askMentor) {
    const ElementRef& page = app_.gameWindows->Page();
    if (!page || !page->IsAttached()) return;
    const auto decline = [this, declined, askMentor] { AnswerTimespaceConfirmation(declined, askMentor); };
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::TimespaceConfirmation, "Time-Space", ConfirmationWidth, decline);
    if (!body) return;
    body->Add(Copy(std::move(message), "body-copy"));
    ElementRef row = MobileUi::Element("quest-actions");
    row->Add(MobileUi::Action(std::move(accept),
                              [this, accepted, askMentor] { AnswerTimespaceConfirmation(accepted, askMentor); }));
    row->Add(MobileUi::Action("Cancel", decline));
    body->Add(std::move(row));
}

// Room entry and exit are recognised by their exact text and sent as named operations; any other
// packet goes out plainly. An empty optional equals neither text, so it falls through and only the
// window closes.
void Timespaces::AnswerTimespaceConfirmation(const std::optional<std::string>& packet, bool askMentor) {
    if (packet == "#rstart^1") {
        SendTimespaceOperation("confirm_room_entry", *packet, nullptr, askMentor);
    } else if (packet == "rxit 1") {
        SendTimespaceOperation("exit", *packet, nullptr, false);
    } else if (packet) {
        app_.SendWindowPacket(*packet);
    }
    app_.gameWindows->Close();
}

void Timespaces::ConfirmTimespaceExit() {
    // The packet must stay the same as the text AnswerTimespaceConfirmation compares with, or the
    // exit would no longer be sent as an operation.
    ShowTimespaceConfirmation("Leave this Time-Space?", "Leave", "rxit 1", std::nullopt, false);
}

// Only '1' adds the line; any other character leaves it out.
void Timespaces::AddTimespacePerfection(ui::Element& body, std::string label, char state) {
    if (state == '1') body.Add(MobileUi::PlainText(std::move(label), "timespace-leveled"));
}

void Timespaces::ShowTimespaceResult(const GamePacket& fields) {
    const std::int32_t outcome = fields.Int(1);
    const bool success = outcome == 5 || outcome == 6;
    // The title bar's close and a tap outside run "Return"; the button is built below. Weak, so that the button's
    // own click does not keep it alive.
    auto returning = std::make_shared<std::weak_ptr<ui::Button>>();
    // Made before the button exists. Until the holder is filled, lock gives null and this does
    // nothing.
    const auto back = [this, returning, success] {
        if (ButtonRef button = returning->lock()) ReturnFromTimespace(button, success);
    };
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::TimespaceResult, "Time-Space result", ResultWidth, back);
    if (!body) return;
    static constexpr MobileAppTables::TextPair Titles[] = {
        {"Mission ended", "Mission terminée"},
        {"Time ran out", "Temps écoulé"},
        {"The protected character fell", "Le personnage à protéger est tombé"},
        {"No lives remaining", "Plus de vies"},
        {"A teammate ran out of lives", "Un coéquipier a perdu toutes ses vies"},
        {"Mission complete", "Mission accomplie"},
        {"New high score", "Nouveau record"}};
    // The outcome is the index, so the order of the titles matters: 5 and 6 are the two successes.
    // Anything outside 1 to 6 takes the first title.
    const MobileAppTables::TextPair& title = Titles[outcome >= 1 && outcome <= 6 ? outcome : 0];
    body->Add(MobileUi::PlainText(MobileLanguage::Text(title.english, title.french), "game-pane-title"));
    body->Add(MobileUi::PlainText(Text::Format("Score {0}", fields.Int(2)), "timespace-leveled"));
    // Field 10 is the last one read below, hence eleven fields; a shorter packet shows only the
    // title and score.
    if (fields.Count() >= 11) {
        const auto line = [&body](std::string_view english, std::string_view french, const std::string& value) {
            body->Add(MobileUi::PlainText(MobileLanguage::Text(english, french) + "  " + value, "timespace-score"));
        };
        line("Monsters defeated", "Monstres vaincus", std::to_string(fields.Int(7)));
        line("Characters saved", "Personnages sauvés", std::to_string(fields.Int(8)));
        line("Rooms visited", "Salles visitées", std::to_string(fields.Int(9)));
        if (fields.Int(6) > 0) line("Draw items", "Tirages", fields[6]);
        // One character per goal, in the order monsters, rooms, characters: "101" adds the first
        // and last lines but not the rooms.
        if (const std::string& perfect = fields[10]; perfect.size() == 3) {
            AddTimespacePerfection(*body, MobileLanguage::Text("All monsters defeated", "Tous les monstres vaincus"),
                                   perfect[0]);
            AddTimespacePerfection(*body, MobileLanguage::Text("All rooms visited", "Toutes les salles visitées"),
                                   perfect[1]);
            AddTimespacePerfection(*body, MobileLanguage::Text("All characters saved", "Tous les personnages sauvés"),
                                   perfect[2]);
        }
    }
    // Made on failure too, though empty, so the member belongs to the window now shown.
    // ReadTimespaceRewards later refills it.
    timespaceResult = MobileUi::Element("timespace-earned");
    if (success) {
        ButtonRef draw = MobileUi::Action("Draw reward", nullptr);
        // Set after creation because the handler needs the button itself; a strong pointer here
        // would make the button own itself through its handler.
        draw->SetClicked([this, weak = std::weak_ptr<ui::Button>(draw)] {
            const ButtonRef button = weak.lock();
            if (!button) return;
            // Disabled before sending, so a second tap cannot claim again while this one is
            // pending.
            button->SetEnabled(false);
            SendTimespaceOperation(
                "claim_reward", "rsel",
                [weak] {
                    if (const ButtonRef shown = weak.lock(); shown && shown->IsAttached()) shown->SetEnabled(true);
                },
                false);
        });
        timespaceResult->Add(draw);
    }
    body->Add(timespaceResult);
    ButtonRef returnButton = MobileUi::Action(MobileLanguage::Text("Return", "Retour"), back);
    *returning = returnButton;
    body->Add(std::move(returnButton));
}

// The disabled button also marks a return in progress. The window's close calls this without
// clicking the button, so the check is needed to keep "escape" from being sent twice.
void Timespaces::ReturnFromTimespace(const ButtonRef& button, bool success) {
    if (!button->EnabledSelf() || !app_.game) return;
    button->SetEnabled(false);
    button->SetText(MobileLanguage::Text("Returning…", "Retour en cours…"));
    timespaceExitAwaitingMapOut = success;
    SendTimespaceOperation(
        "exit", "escape",
        [this, weak = std::weak_ptr<ui::Button>(button)] {
            // Undone even when the button is gone, since the flag belongs to this object and not
            // to the window.
            timespaceExitAwaitingMapOut = false;
            if (const ButtonRef shown = weak.lock()) {
                shown->SetText(MobileLanguage::Text("Return", "Retour"));
                shown->SetEnabled(true);
            }
        },
        false);
}

// Ends the operation the draw button began under the same name, then replaces that button with the
// rewards. Here the amount is the third part: "1012.0.5" is five of item 1012. It needs the
// container made by ShowTimespaceResult.
void Timespaces::ReadTimespaceRewards(const GamePacket& fields) {
    CompleteTimespaceOperation("claim_reward");
    timespaceResult->Clear();
    LabelRef detail = Copy("", "timespace-reward-detail");
    AddTimespaceRewards(*timespaceResult, "Rewards", fields, 1, fields.Count() - 1, 2, detail);
    timespaceResult->Add(detail);
}

}  // namespace quorvel
