// The character lobby: the three slots with the selected character's name, level and class, entering the world,
// and the creation and deletion screens. Every command is one packet, sent through SendLobby.
#include <boost/asio/awaitable.hpp>

#include <memory>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "world/MobilePlayerAppearance.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

// A drag must cover this squared distance in pixels before it turns the character instead of tapping.
constexpr float DragThresholdSquared = 100;

// The space has to be among these: Char_NEW separates its fields with spaces, so a name holding
// one would shift the fields after it.
constexpr std::string_view NameSeparators = " |.^#()";

// An empty slot gets a look with class -1 instead of being left out, so that positions in the
// carousel still match slot numbers.
MobilePlayerAppearance LookOf(const std::optional<MobileApp::LobbyCharacter>& character) {
    if (!character)
        return MobilePlayerAppearance{.Class = -1, .Gender = 0, .Hair = 0, .HairColor = 0, .Morph = 0, .Gear = {}};
    return MobilePlayerAppearance{.Class = character->Class,
                                  .Gender = character->Gender,
                                  .Hair = character->Hair,
                                  .HairColor = character->HairColor,
                                  .Morph = 0,
                                  .Gear = character->Gear};
}

// Returns a view into the given text, which must outlive it; a text of nothing but blanks gives an
// empty view. For "  Ann " the first letter is at 2 and the last at 4, so the length is 4 - 2 + 1
// = 3.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view Space = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(Space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

std::shared_ptr<ui::Dropdown> AddChoice(ui::Element& parent, std::string label, std::vector<std::string> choices) {
    auto dropdown = std::make_shared<ui::Dropdown>(std::move(label), std::move(choices), 0);
    dropdown->AddClass("field");
    parent.Add(dropdown);
    return dropdown;
}

}  // namespace

std::string MobileApp::ClassName(std::int32_t classId) {
    // Both ends are checked before the cast, since a negative id would otherwise become a huge
    // index.
    if (classId < 0 || classId >= static_cast<std::int32_t>(FamilyClasses.size())) {
        return MobileLanguage::Text("Unknown", "Inconnue");
    }
    const auto& [english, french] = FamilyClasses[static_cast<std::size_t>(classId)];
    return MobileLanguage::Text(english, french);
}

// Length is counted in bytes after trimming, not in letters: in UTF-8 "Zoé" has four bytes and
// passes, while "Zoe" has three and fails. Callers must send the trimmed text, as that is what was
// checked.
bool MobileApp::IsCharacterName(std::string_view name) {
    name = Trimmed(name);
    if (name.size() < 4 || name.size() > 20) return false;
    for (const char c : name) {
        // Plain char may be signed; without the cast the bytes of accented letters would be
        // negative, fall below 0x20 and be refused.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || NameSeparators.find(c) != std::string_view::npos) return false;
    }
    // C1 control characters (U+0080..U+009F) arrive as 0xC2 0x80..0x9F.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const auto next = static_cast<unsigned char>(name[i + 1]);
        if (lead == 0xC2 && next >= 0x80 && next <= 0x9F) return false;
    }
    return true;
}

// Builds the whole page anew from the character list, so every change of slot comes through here.
// The direction is handed to the carousel: -1 or 1 for a step to a side, 0 when the lobby is
// merely shown again.
void MobileApp::ShowLobby(std::int32_t slot, std::int32_t direction) {
    // Wraps round at both ends, so callers may pass one too few or one too many. For -1 the first
    // remainder is -1, plus 3 is 2, so the last slot; 3 gives 0. The inner remainder alone would
    // stay negative.
    characterSlot = ((slot % 3) + 3) % 3;
    const std::optional<LobbyCharacter> selected = characters[static_cast<std::size_t>(characterSlot)];
    ui::Element& surface = pages->Show(false);
    surface.AddClass("lobby-page");
    AddLobbyStyles(surface);

    std::vector<MobilePlayerAppearance> looks;
    for (const auto& character : characters) looks.push_back(LookOf(character));
    world->ShowCharacterCarousel(looks, characterSlot, direction,
                                 selected ? selected->Companions : std::vector<std::int32_t>{},
                                 selected ? selected->SummonedCompanions : 0);

    auto top = MobileUi::Element("actions lobby-top split");
    top->Add(MobileUi::Action("‹ Servers", [this] { StartRun([this] { return OpenServerList(false); }); }));
    if (channelName && !channelName->empty()) {
        auto title = MobileUi::Text(*channelName, "channel-title");
        // The name comes from outside the app; with rich text off, characters that look like
        // markup are shown as they are.
        title->SetRichText(false);
        top->Add(std::move(title));
    }
    surface.Add(std::move(top));

    auto carousel = MobileUi::Element("lobby-carousel");
    carousel->Add(MobileUi::Action(
        "‹", [this] { ShowLobby(characterSlot - 1, -1); }, "lobby-arrow"));
    carousel->Add(CharacterPreviewTarget([this](ui::Vec2 position) {
        const ui::Rect bounds = pages->Bounds();
        // A page without a size yet would make the division below divide by zero.
        if (bounds.width <= 0 || bounds.height <= 0) return;
        // Turns the tap into fractions of the page, with y counted from the bottom. On a page of
        // 400 by 800 at the origin, a tap at (100, 200) becomes (0.25, 0.75).
        const ui::Vec2 point{(position.x - bounds.x) / bounds.width,
                             (bounds.y + bounds.height - position.y) / bounds.height};
        const std::int32_t side = world->LobbySideAt(point);
        // The side serves both as the step to the next slot and as the direction of the move; 0
        // leaves the lobby as it is.
        if (side != 0) ShowLobby(characterSlot + side, side);
    }));
    carousel->Add(MobileUi::Action(
        "›", [this] { ShowLobby(characterSlot + 1, 1); }, "lobby-arrow"));
    surface.Add(std::move(carousel));

    auto dock = MobileUi::Element("lobby-dock");
    ElementRef window = MobileUi::Window(*dock, selected ? selected->Name : "Empty slot", "character-window");
    auto row = MobileUi::Element("character-dock-row");
    auto summary = MobileUi::Element("character-dock-summary");
    auto line = MobileUi::Text(selected ? Text::Format("Level {0} · {1}", selected->Level, ClassName(selected->Class))
                                        : Text::Format("Character slot {0} of 3", characterSlot + 1),
                               "body-copy character-dock-level");
    line->SetRichText(false);
    summary->Add(std::move(line));
    row->Add(std::move(summary));
    auto actions = MobileUi::Element("actions character-actions");
    if (selected) {
        // The packet carries the slot counted from 0, while the label of an empty slot counts from
        // 1.
        actions->Add(MobileUi::Action(
            "Enter world", [this] { SendLobby(Text::Format("select {0}", characterSlot), true); }, "primary"));
        actions->Add(MobileUi::Action(
            "Delete",
            [this] {
                // Looks the character up again when pressed instead of using the copy taken while
                // the page was built; if the slot has become empty, nothing happens.
                if (const auto& chosen = characters[static_cast<std::size_t>(characterSlot)]) ConfirmDeletion(*chosen);
            },
            "danger"));
    } else {
        actions->Add(MobileUi::Action(
            "Create character", [this] { ShowCharacterCreation(); }, "primary"));
    }
    row->Add(std::move(actions));
    window->Add(std::move(row));
    pages->AddNotice(*window);
    surface.Add(std::move(dock));
}

// Tells a drag, which turns the character, from a tap, which calls back with the position. The tap
// function may be empty; then only turning works.
ElementRef MobileApp::CharacterPreviewTarget(std::function<void(ui::Vec2)> tap) {
    auto target = MobileUi::Element("preview-target");
    struct Drag {
        bool dragging = false;
        ui::Vec2 start;
        float lastX = 0;
    };
    // Shared because the three callbacks outlive this function and must all see the same press.
    auto drag = std::make_shared<Drag>();
    // A plain pointer on purpose: the element owns these callbacks, and a shared pointer to it
    // inside them would be a cycle that keeps it from ever being freed.
    ui::Element* self = target.get();
    target->RegisterCallback<ui::PointerDownEvent>([self, drag](ui::PointerDownEvent& event) {
        if (event.button != 0) return;
        drag->dragging = false;
        drag->start = event.position;
        drag->lastX = event.position.x;
        // The capture also marks the press as ours: the move and release callbacks ignore a
        // pointer that was not captured here, so other buttons have no effect.
        self->CapturePointer(event.pointerId);
    });
    target->RegisterCallback<ui::PointerMoveEvent>([this, self, drag](ui::PointerMoveEvent& event) {
        if (!self->HasPointerCapture(event.pointerId)) return;
        const float dx = event.position.x - drag->start.x;
        const float dy = event.position.y - drag->start.y;
        // Compares squares to avoid a root: 6 across and 8 down give 36 + 64 = 100, just enough.
        // Once set, the mark stays until the next press, so a drag that returns to its start does
        // not end as a tap.
        if (dx * dx + dy * dy >= DragThresholdSquared) drag->dragging = true;
        if (!drag->dragging) return;
        // Until the threshold is passed lastX stays at the press, so the first turn covers the
        // whole way so far. From a press at 50, a move to 56 does nothing and a move to 62 turns
        // by 12.
        world->RotateCharacter(event.position.x - drag->lastX);
        drag->lastX = event.position.x;
    });
    target->RegisterCallback<ui::PointerUpEvent>([self, drag, tap = std::move(tap)](ui::PointerUpEvent& event) {
        if (!self->HasPointerCapture(event.pointerId)) return;
        // Released before the tap runs, because the tap may rebuild the page this element belongs
        // to; nothing here touches the element after it.
        self->ReleasePointer(event.pointerId);
        if (!drag->dragging && self->WorldBound().Contains(event.position) && tap) tap(event.position);
    });
    return target;
}

void MobileApp::ShowCharacterCreation() {
    ui::Element& surface = pages->Show(false);
    surface.AddClass("character-create-page");
    AddLobbyStyles(surface);
    // There are no neighbours to tap while creating a character, so this preview only turns.
    ElementRef preview = CharacterPreviewTarget(nullptr);
    preview->AddClass("character-create-preview");
    surface.Add(preview);

    ElementRef body = MobileUi::Window(surface, "Create character", "account-window");
    std::shared_ptr<ui::TextField> name = MobileUi::Field(*body, "Name");
    // The position in each list is the value sent, so the order of the choices must not change;
    // labels count from 1 and values from 0.
    auto appearance = AddChoice(*body, "Appearance", {"Type 1", "Type 2"});
    auto hair = AddChoice(*body, "Hair style", {"Style 1", "Style 2"});
    std::vector<std::string> colors;
    for (int i = 1; i <= 10; ++i) colors.push_back(Text::Format("Color {0}", i));
    auto color = AddChoice(*body, "Hair color", std::move(colors));

    // The drop-downs outlive none of these callbacks: they belong to this page, which owns the callbacks too.
    ui::Dropdown* appearanceChoice = appearance.get();
    ui::Dropdown* hairChoice = hair.get();
    ui::Dropdown* colorChoice = color.get();
    // Reads the drop-downs anew on each call, so the preview and the packet come from the same
    // source and cannot differ.
    auto look = [appearanceChoice, hairChoice, colorChoice] {
        return MobilePlayerAppearance{.Class = 0,
                                      .Gender = appearanceChoice->Index(),
                                      .Hair = hairChoice->Index(),
                                      .HairColor = colorChoice->Index(),
                                      .Morph = 0,
                                      .Gear = {}};
    };
    world->ShowCharacterCarousel({look()}, 0, 0, {}, 0);
    for (ui::Dropdown* choice : {appearanceChoice, hairChoice, colorChoice}) {
        // The reported value is ignored, because one list alone does not make up a look; all three
        // are read again.
        choice->SetValueChanged([this, look](int, const std::string&) { world->UpdateCharacterPreview(look()); });
    }

    ui::TextField* nameField = name.get();
    body->Add(MobileUi::Action(
        "Create",
        [this, nameField, look] {
            // Copied into a string within this one statement, so the trimmed view does not have to
            // outlive the value it points into.
            const std::string text(Trimmed(nameField->Value()));
            if (!IsCharacterName(text)) {
                pages->SetNotice("Use a name of 4–20 bytes without spaces or punctuation separators.");
                return;
            }
            const MobilePlayerAppearance chosen = look();
            // The order of the fields is the packet's format. The name "Falcon" in slot 1 with
            // Type 1, Style 2 and Color 5 is sent as "Char_NEW Falcon 1 0 1 4".
            SendLobby(Text::Format("Char_NEW {0} {1} {2} {3} {4}", text, characterSlot, chosen.Gender, chosen.Hair,
                                   chosen.HairColor),
                      false);
        },
        "primary"));
    body->Add(MobileUi::Action(
        "Cancel", [this] { ShowLobby(characterSlot, 0); }, "link"));
    pages->AddNotice(*body);
}

ElementRef MobileApp::CharacterDialog(std::string title) {
    ui::Element& surface = pages->Show(false);
    surface.AddClass("modal-page");
    AddLobbyStyles(surface);
    return MobileUi::Window(surface, std::move(title), "account-window");
}

// Nothing is sent until the player has typed the name in full and pressed the button. What the
// callbacks need is copied out of the character, since they run after this function has returned.
void MobileApp::ConfirmDeletion(const LobbyCharacter& selected) {
    ElementRef body = CharacterDialog("Delete character");
    auto question = MobileUi::Text("Permanently delete " + selected.Name + "?", "body-copy");
    question->SetRichText(false);
    body->Add(std::move(question));
    std::shared_ptr<ui::TextField> typed = MobileUi::Field(*body, "Type the character name");
    const std::int32_t slot = selected.Slot;
    // The packet ends with the account name Join took from the ticket, not with the character name
    // typed above.
    auto remove = MobileUi::Action(
        "Delete permanently",
        [this, slot] { SendLobby(Text::Format("Char_DEL {0} {1}", slot, gameUsername.value_or("")), false); },
        "danger");
    // Has to be off from the start, as the callback below runs only when the text changes.
    remove->SetEnabled(false);
    // Taken before the button is moved into the window, after which the local pointer is empty.
    ui::Button* removeButton = remove.get();
    typed->SetValueChanged([removeButton, name = selected.Name](const std::string&, const std::string& value) {
        // The match is exact: capitals and stray spaces count, and changing the text again turns
        // the button back off.
        removeButton->SetEnabled(value == name);
    });
    body->Add(std::move(remove));
    body->Add(MobileUi::Action(
        "Cancel", [this] { ShowLobby(characterSlot, 0); }, "link"));
    pages->AddNotice(*body);
}

}  // namespace quorvel
