/*
 * Renders four short words, two in English and two in French, as PNG pictures laid out by the UI
 * toolkit. The entry point makes the output folder, then runs one helper per word, with the text
 * engine borrowed from the caller.
 */
#include "art/NpcArt.h"

#include <memory>
#include <string>

#include "art/ArtKit.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/controls/Label.h"

namespace quorvel::art {
namespace {

// One word centred on a transparent piece of that design size, gold on nothing, at twice the size.
void Lettering(const std::filesystem::path& file, ui::TextEngine& text, float width, float height,
               const std::string& word, float fontSize) {
    // Panel and font size are doubled together, so the word keeps its share of the picture: 83 ×
    // 23 at size 15 becomes 166 × 46 at size 30.
    ui::Panel panel({width * 2, height * 2}, {width * 2, height * 2});
    panel.SetTextEngine(&text);
    panel.Root().Style().SetAlignItems(ui::Align::Center);
    panel.Root().Style().SetJustifyContent(ui::Justify::Center);
    auto label = std::make_shared<ui::Label>(word);
    label->Style().SetFontSize(fontSize * 2);
    label->Style().SetBold(true);
    label->Style().SetColor({1.0f, 0.84f, 0.5f, 1});
    panel.Root().Add(label);
    Write(panel, file);
}

}  // namespace

void WriteNpcArt(const std::filesystem::path& folder, ui::TextEngine& text) {
    const std::filesystem::path crafting = folder / "Npc" / "Crafting";
    std::filesystem::create_directories(crafting);
    Lettering(crafting / "title-en.png", text, 83, 23, "Crafting", 15);
    Lettering(crafting / "title-fr.png", text, 83, 23, "Artisanat", 15);
    Lettering(crafting / "submit-label-en.png", text, 124, 33, "Craft", 18);
    Lettering(crafting / "submit-label-fr.png", text, 124, 33, "Fabriquer", 18);
}

}  // namespace quorvel::art
