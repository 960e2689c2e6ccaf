/*
 * Opens a window for another player, asks the server for the details and fills the window when the
 * answer arrives. The open sheet is held in playerSheet, which the request coroutine and the
 * packet handler both check before they touch the view. Its PointsLabel doubles as the state: null
 * while loading, set once the sheet is filled. Answers therefore count in order, first "tc_info",
 * which builds the content, then "achvpts", which reveals the points line. If no usable answer
 * comes in time, the coroutine shows a message and drops the sheet.
 */
#include "combat/PlayerSheet.h"

#include <boost/asio/awaitable.hpp>

#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "combat/Inspection.h"
#include "content/MobileContentAssets.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/HudLayers.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "social/MobileChatText.h"

namespace quorvel {
namespace {

using T = MobileLanguage;

LabelRef Line(std::string text) {
    LabelRef label = MobileUi::Text(std::move(text), "body-copy");
    // The lines include names and messages from the server, so markup in them is shown as plain
    // text.
    label->SetRichText(false);
    return label;
}

// Folds A to Z only: "Ana" equals "aNA", while other bytes, such as those of accented letters,
// must match exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

void PlayerSheet::OpenSelectedCreatureInspection(ActorKey selected) {
    TargetHud& targets = *app_.targetHud;
    const auto found = targets.targetEntities.find(selected);
    // The selection may have changed or the entity may be gone by now; both cases do nothing.
    if (targets.selectedTarget != selected || found == targets.targetEntities.end()) return;
    const TargetHud::TargetEntity& actor = *found->second;
    if (selected.type == 1) {
        OpenPlayerSheet(static_cast<std::uint32_t>(selected.id), actor.Name,
                        Text::Format("req_info 1 {0}", selected.id));
    } else {
        app_.inspection->OpenCreatureInspection(selected, actor);
    }
}

void PlayerSheet::OpenPlayerSheet(std::uint32_t id, const std::string& name, std::string request) {
    if (id == 0 || name.empty() || !app_.game || !app_.pages || !app_.pages->Surface ||
        !app_.pages->Surface->IsAttached()) {
        return;
    }
    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::None, name, WindowWidth);
    if (!body) return;
    std::shared_ptr<ui::ScrollView> view = MobileApp::QuestScroll("player-sheet");
    view->SetName("player-sheet");
    view->Style().SetMaxHeight(ui::Length::Px(MaxHeight));
    view->Content().Add(Line(T::Text("Loading character…", "Chargement du personnage…")));
    body->Add(view);
    // Has to be set before the coroutine is spawned, which compares its view with this one.
    // Assigning it also replaces an earlier sheet, so that one's pending request finds another
    // view and ends quietly.
    playerSheet = Sheet{id, name, view, nullptr};
    Spawn(app_.GetEngine().GetMainLoop(), RequestPlayerSheet(std::move(view), std::move(request)),
          "PlayerSheet::RequestPlayerSheet");
}

Task<void> PlayerSheet::RequestPlayerSheet(std::shared_ptr<ui::ScrollView> view, std::string request) {
    const std::weak_ptr<ui::ScrollView> weak = view;
    // The coroutine gives up its own strong reference, so its wait does not keep a closed window's
    // view alive.
    view.reset();
    if (const std::shared_ptr<GameConnection> connection = app_.game) {
        Task<bool> sending = connection->Send(std::move(request));
        // Waits only after a successful send. With no connection or a failed send the code goes
        // straight on to the unavailable message.
        if (co_await std::move(sending)) co_await Delay(AnswerSeconds);
    }
    const std::shared_ptr<ui::ScrollView> same = weak.lock();
    // Ends without a change when the view is gone or detached, when another sheet has taken over,
    // or when the answer has already filled this one.
    if (!same || !playerSheet || playerSheet->View != same || !same->IsAttached() || playerSheet->PointsLabel) {
        co_return;
    }
    same->Content().Clear();
    same->Content().Add(Line(T::Text("Character details are currently unavailable.",
                                     "La fiche du personnage est momentanément indisponible.")));
    // Forgetting the sheet makes a late answer ignored, so it cannot overwrite the message.
    playerSheet.reset();
}

// Stats are indexed by field number. Fields 2 and 8 are names and stay 0 in them, and field 38 is
// text read later from the packet. After a false return the stats may be partly filled.
bool PlayerSheet::TryPlayerSheet(const GamePacket& fields, Stats& stats) {
    if (!fields.Is("tc_info") || fields.Count() != SheetFields) return false;
    stats = {};
    for (std::size_t k = 1; k <= 37; ++k) {
        if (k == 2 || k == 8) continue;
        const auto value = fields.TryInt(k);
        if (!value) return false;
        stats[k] = *value;
    }
    return stats[1] > 0 && !fields[2].empty();
}

void PlayerSheet::HandlePlayerSheetPacket(const GamePacket& fields) {
    if (!playerSheet || !playerSheet->View || !playerSheet->View->IsAttached()) return;
    Sheet& sheet = *playerSheet;
    if (fields.Is("tc_info")) {
        Stats s;
        // The answer is matched by the name in field 2, and a second one is dropped once the label
        // exists.
        if (sheet.PointsLabel || !TryPlayerSheet(fields, s) ||
            !SameNameIgnoringCase(MobileChatText::ChatName(fields[2]), sheet.Name)) {
            return;
        }
        FillPlayerSheet(fields, s);
    } else if (fields.Is("achvpts")) {
        const auto id = Text::TryParseUInt(fields[1]);
        const auto points = fields.TryInt(2);
        // Points that arrive before the sheet is filled are dropped. An id that does not parse
        // compares as different from the sheet's.
        if (!sheet.PointsLabel || fields.Count() != 3 || id != sheet.Id || !points || *points < 0) return;
        sheet.PointsLabel->SetText(T::Text("Achievement points", "Points de succès") + "  " +
                                   MobileLanguage::Number(*points));
        sheet.PointsLabel->SetDisplayed(true);
    }
}

// The caller must have checked that playerSheet and its view exist and that the packet passed
// TryPlayerSheet.
void PlayerSheet::FillPlayerSheet(const GamePacket& fields, const Stats& s) {
    ui::Element& content = playerSheet->View->Content();
    content.Clear();
    // A line with its icon before it when the icon is found: nameplate art from 31000 on, target icons below.
    const auto add = [&](std::string text, std::int32_t icon) {
        std::shared_ptr<const ui::Texture> texture;
        if (icon >= NameplateIcons) {
            texture = MobileContentAssets::LoadBuiltInTexture(Text::Format("{0}{1}", HudLayers::ReputationArt, icon));
        } else if (icon > 0) {
            texture = TargetHud::TargetIcon(icon);
        }
        LabelRef label = Line(std::move(text));
        // A missing texture costs just the icon; the text is still added.
        if (!texture) {
            content.Add(label);
            return;
        }
        ElementRef row = MobileUi::Element("actions");
        auto image = std::make_shared<ui::Image>();
        image->SetTexture(std::move(texture));
        image->Style().SetWidth(ui::Length::Px(IconSize));
        image->Style().SetHeight(ui::Length::Px(IconSize));
        row->Add(image);
        row->Add(label);
        content.Add(row);
    };
    auto portrait = std::make_shared<ui::Image>();
    portrait->SetTexture(StatusHud::CharacterPortrait(s[5], s[6], s[26]));
    portrait->SetScaleMode(ui::ScaleMode::Fit);
    portrait->Style().SetWidth(ui::Length::Px(PortraitSize));
    portrait->Style().SetHeight(ui::Length::Px(PortraitSize));
    content.Add(portrait);
    std::string level = T::Text("Level", "Niveau") + Text::Format("  {0}", s[1]);
    if (s[37] > 0) level += T::Text(" · Hero level", " · Niveau héroïque") + Text::Format(" {0}", s[37]);
    add(level, 0);
    // A class outside the known range gets no line.
    if (s[5] >= 0 && s[5] < static_cast<std::int32_t>(MobileApp::FamilyClasses.size())) {
        add(MobileApp::ClassName(s[5]), 0);
    }
    if (s[7] > 0 && fields[8] != "-") add(T::Text("Family", "Famille") + "  " + MobileChatText::ChatName(fields[8]), 0);
    // Ranks 1 to 3 share the first icon: rank 4 gives an offset of 1 and rank 30 one of 27. Other
    // ranks show the number without an icon.
    add(T::Text("Reputation", "Réputation") + "  " + MobileLanguage::Number(s[22]),
        s[9] >= 1 && s[9] <= 30 ? NameplateIcons + std::max(0, s[9] - 3) : 0);
    // Values 2 to 6 map to icons 31201 to 31205; others show no dignity line.
    if (s[10] >= 2 && s[10] <= 6) add(T::Text("Dignity", "Dignité"), 31199 + s[10]);
    if (s[3] >= 1 && s[3] <= 4) {
        // Elements 1 to 4 give icons 17101 to 17104, below the nameplate range, so they load as
        // target icons.
        add(T::Text("Fairy element rate", "Taux élémentaire de la fée") + Text::Format("  {0}%", s[4]), 17100 + s[3]);
    }
    const std::array<std::pair<std::size_t, std::pair<std::string_view, std::string_view>>, 3> gear{
        {{11, {"Primary weapon", "Arme principale"}},
         {14, {"Secondary weapon", "Arme secondaire"}},
         {17, {"Armor", "Armure"}}}};
    // Each entry names the first of three fields: for the primary weapon, 11 says whether there is
    // one, 12 is the rarity and 13 the upgrade.
    for (const auto& [at, title] : gear) {
        if (s[at] == 0) continue;
        add(T::Text(title.first, title.second) + " · " + T::Text("Rarity", "Rareté") +
                Text::Format(" {0} · +{1}", s[at + 1], s[at + 2]),
            0);
    }
    // A "-" means no message. The '^' marks stand for spaces and are replaced before the text is
    // decoded and cut to length.
    if (fields[38] != "-") {
        std::string message = fields[38];
        std::ranges::replace(message, '^', ' ');
        add(MobileChatText::CleanChatText(MobileChatText::DecodeChatText(message), MessageLength), 0);
    }
    LabelRef points = Line("");
    points->SetDisplayed(false);
    content.Add(points);
    // Set last, which marks the sheet as filled and lets the points answer through. The label
    // stays hidden until then.
    playerSheet->PointsLabel = points;
}

}  // namespace quorvel
