// The top-notice strip of MobileNotices: server announcements beside the minimap, one at a time, each with the
// time it has left.
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Texture.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/MobileMapViews.h"
#include "social/MobileChatText.h"

namespace quorvel {

// One cache shared by all MobileNotices objects, filled and emptied by NoticeArt.
std::map<std::string, std::shared_ptr<const ui::Texture>, std::less<>> MobileNotices::noticeTextures_;

namespace {

// Builds a container that takes no taps itself, so the strip's bare areas don't block what lies
// beneath; the buttons placed inside keep their own picking mode.
ElementRef PassThrough(std::string_view classes) {
    ElementRef element = MobileUi::Element(classes);
    element->SetPickingMode(ui::PickingMode::Ignore);
    return element;
}

// The number of seconds an announcement lives: 1 to an hour.
double Lifetime(double seconds) {
    // The lower bound also keeps the stored duration above zero, which UpdateTopNotices divides
    // by: 0 or -5 seconds becomes 1.
    return std::clamp(seconds, 1.0, MobileNotices::TopNoticeLongestSeconds);
}

}  // namespace

// Returns true once the header is one of the strip's own, even when the fields are malformed and
// the packet is dropped; false means the header isn't handled here. The variants differ in where
// they keep the key, the text and the action, but the ones that show something all end in
// AddTopNotice.
bool MobileNotices::HandleTopNoticePacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    // Only a quick prefix filter: a longer unknown header passes it and still returns false in the
    // last branch.
    if (!header.starts_with("topnoticei")) return false;
    const std::size_t n = fields.Count();
    const auto seconds = fields.TryInt(1);
    if (header == "topnoticei") {
        if (n >= 3 && seconds) AddTopNotice(fields[2], LocalizedNotice(fields, 2), nullptr, *seconds, 0);
    } else if (header == "topnoticei1") {
        // When NoticeCallback turns the command down, the whole notice is dropped rather than
        // shown without its action.
        if (n < 4 || !seconds || !NoticeCallback(fields[2])) return true;
        // The callback holds copies of the sender and the command, since it runs on a later tap,
        // when the packet may be gone.
        AddTopNotice(fields[3], LocalizedNotice(fields, 3), [send = send_, command = fields[2]] { send(command); },
                     *seconds, 0);
    } else if (header == "topnoticei_del") {
        if (n != 2) return true;
        // Removes by exact key. Raid and achievement notices are stored under composed keys, so a
        // deletion must name that form, such as "raid.42".
        std::erase_if(topNotices, [&](const TopNotice& entry) { return entry.Key == fields[1]; });
        RefreshTopNotices();
    } else if (header == "topnoticei_raid") {
        const auto raid = Text::TryParseULong(fields[2]);
        const auto members = fields.TryInt(6);
        const auto capacity = fields.TryInt(7);
        if (n != 8 || !seconds || !raid || *raid == 0 || !members || !capacity || *members < 1 ||
            *members > *capacity) {
            return true;
        }
        // With 3 members of 10, the text ends in "(3/10)". Only the first name is URL-unescaped.
        std::string message = Text::Format("{0} · {1} ({2}/{3})",
                                           MobileChatText::ChatName(Text::UrlUnescape(fields[4])),
                                           MobileChatText::ChatName(fields[5]), *members, *capacity);
        // Keying on the raid id makes a later packet for the same raid replace its notice, so the
        // member count is updated instead of listed twice. A missing or unreadable icon id becomes
        // 0, meaning no icon.
        AddTopNotice(Text::Format("raid.{0}", fields[2]), std::move(message),
                     [open = openRaid_, id = *raid] { open(id); }, *seconds, fields.TryInt(3).value_or(0));
    } else if (header == "topnoticei_achievement") {
        const auto achievement = fields.TryInt(2);
        if (n < 4 || !seconds || !achievement || *achievement <= 0) return true;
        // The id is part of the key, so two achievements that share a text key stay separate
        // entries: "done" with id 17 is stored as "done#17".
        AddTopNotice(fields[3] + "#" + fields[2], LocalizedNotice(fields, 3),
                     [open = openAchievement_, id = *achievement] { open(id); }, *seconds, 0);
    } else {
        return false;
    }
    return true;
}

// Stores a notice and brings it to the front. A notice with the same key is replaced, including
// its action and its remaining time; an empty message changes nothing, so it doesn't remove the
// older one either.
void MobileNotices::AddTopNotice(std::string key, std::string message, Callback action, double seconds,
                                 std::int32_t icon) {
    if (message.empty()) return;
    // Must come before the insertion, which moves the key away.
    std::erase_if(topNotices, [&](const TopNotice& entry) { return entry.Key == key; });
    const double now = time_.RealtimeSinceStartup();
    const double duration = Lifetime(seconds);
    topNotices.insert(topNotices.begin(),
                      TopNotice{std::move(key), std::move(message), std::move(action), now + duration, duration, icon});
    // Restarting the cycle at index 0 puts the new front entry on screen for a full turn.
    topNoticeCycleAt = now;
    topNoticeCycleStart = 0;
    RefreshTopNotices();
}

// Brings the toggle and the drop-down list in line with topNotices and topNoticeListOpen. The line
// showing the current notice isn't touched here; UpdateTopNotices does that on its next run. Call
// this after changing either one.
void MobileNotices::RefreshTopNotices() {
    // Notices can arrive before the strip is built; they stay stored until there is a panel to
    // show them.
    if (!topNoticePanel) return;
    if (topNotices.empty()) topNoticeListOpen = false;
    if (topNoticeChevron) topNoticeChevron->SetDisplayed(topNoticeListOpen);
    topNoticeToggle->SetTooltip(topNoticeListOpen
                                    ? MobileLanguage::Text("Hide notifications", "Masquer les notifications")
                                    : MobileLanguage::Text("Show notifications", "Afficher les notifications"));
    topNoticeList->Clear();
    if (!topNoticeListOpen) return;
    auto scroll = MobileUi::VerticalScroll(ui::ScrollerVisibility::Auto);
    // The list grows with its entries up to VisibleTopNoticeRows; the remaining ones are reached
    // by scrolling.
    const std::size_t rows = std::min(topNotices.size(), VisibleTopNoticeRows);
    scroll->Style().SetHeight(ui::Length::Px(static_cast<float>(rows) * TopNoticeRowHeight));
    // Rows capture the key, not an index or a reference, because entries may be replaced or expire
    // while the list is open.
    for (const TopNotice& entry : topNotices) {
        auto row = MobileUi::Action(
            entry.Message, [this, key = entry.Key] { SelectTopNotice(key); }, "top-notice-row cut-to-fit");
        row->SetRichText(false);
        if (entry.Action) row->AddClass("notice-emphasis");
        if (entry.Icon > 0) SetTopNoticeIcon(*row, *CreateTopNoticeIcon(*row), entry.Icon);
        scroll->Content().Add(std::move(row));
    }
    topNoticeList->Add(std::move(scroll));
}

// Shows the chosen notice in the strip and closes the list; it doesn't run the action, which takes
// a second tap on the line itself. A key that has gone in the meantime is ignored.
void MobileNotices::SelectTopNotice(const std::string& key) {
    const auto found = std::ranges::find(topNotices, key, &TopNotice::Key);
    if (found == topNotices.end()) return;
    // Start index and start time go together: with both set, no cycle has elapsed, so the chosen
    // entry is shown first and the rotation goes on from there.
    topNoticeCycleStart = static_cast<std::int32_t>(found - topNotices.begin());
    topNoticeCycleAt = time_.RealtimeSinceStartup();
    topNoticeListOpen = false;
    RefreshTopNotices();
}

// Runs the action of a notice once and removes the notice. Notices without an action stay where
// they are.
void MobileNotices::AnswerTopNotice(const std::string& key) {
    const double now = time_.RealtimeSinceStartup();
    // Expired entries are removed only by UpdateTopNotices, so a tap can come before that; the
    // time is checked again here.
    const auto found = std::ranges::find_if(
        topNotices, [&](const TopNotice& entry) { return entry.Key == key && entry.ExpiresAt > now; });
    if (found == topNotices.end() || !found->Action) return;
    // The action is taken out before its entry is erased and is called last, when list and cycle
    // are consistent again, so it may itself add or remove notices.
    const Callback action = std::move(found->Action);
    topNotices.erase(found);
    topNoticeCycleStart = 0;
    topNoticeCycleAt = now;
    topNoticeListOpen = false;
    RefreshTopNotices();
    action();
}

// Turning announcements off keeps the stored notices, which go on expiring; those still alive show
// again when it is turned back on. The slide itself follows in UpdateTopNotices.
void MobileNotices::SetAnnouncementsEnabled(bool enabled) {
    showAnnouncements = enabled;
    if (!enabled) topNoticeListOpen = false;
    RefreshTopNotices();
}

// The periodic step: drops expired notices, moves the slide, then picks and draws the current
// notice. Expiry comes first, so the index is taken from live entries only, and it runs even
// without a page.
void MobileNotices::UpdateTopNotices(double now) {
    const std::size_t before = topNotices.size();
    std::erase_if(topNotices, [now](const TopNotice& entry) { return entry.ExpiresAt <= now; });
    if (topNotices.size() != before) RefreshTopNotices();
    if (!page || !topNoticePanel) return;
    if (!showAnnouncements) {
        UpdateTopNoticeSlide(now, false);
        return;
    }
    UpdateTopNoticeSlide(now, !topNotices.empty());
    if (topNotices.empty()) return;

    const auto cycles = static_cast<std::int64_t>(std::floor((now - topNoticeCycleAt) / TopNoticeCycleSeconds));
    const auto count = static_cast<std::int64_t>(topNotices.size());
    // Wraps the rotation around the list: start 1 after 2 cycles with 3 notices gives 3 % 3 = 0.
    // Adding count keeps the index in range should the cycle number be negative: -1 with 3 notices
    // gives 2.
    const std::int64_t index = ((topNoticeCycleStart + cycles) % count + count) % count;
    const TopNotice& shown = topNotices[static_cast<std::size_t>(index)];
    if (shown.Icon != shownTopNoticeIcon) {
        SetTopNoticeIcon(*topNoticeText, *topNoticeIcon, shown.Icon);
        shownTopNoticeIcon = shown.Icon;
    }
    // Remembered for the tap handler, so a tap answers the notice on screen and not whichever is
    // first in the list.
    shownTopNoticeKey = shown.Key;
    if (topNoticeText->Text() != shown.Message) topNoticeText->SetText(shown.Message);
    const bool answerable = static_cast<bool>(shown.Action);
    // A notice without an action lets taps through to what is behind it.
    topNoticeText->SetPickingMode(answerable ? ui::PickingMode::Position : ui::PickingMode::Ignore);
    topNoticeText->EnableClass("notice-emphasis", answerable);
    // The bar shows time used up: with 15 of 60 seconds left, left is 0.25 and the width 75%.
    const double left = std::clamp((shown.ExpiresAt - now) / shown.Duration, 0.0, 1.0);
    topNoticeSpent->Style().SetWidth(ui::Length::Percent(static_cast<float>((1 - left) * 100)));
}

// Moves topNoticeOpenness between 0 (off to the side) and 1 (fully in). Once active turns false,
// the strip stays open for TopNoticeHoldSeconds before sliding out, or leaves at once if
// announcements were switched off.
void MobileNotices::UpdateTopNoticeSlide(double now, bool active) {
    bool target = true;
    if (active) {
        topNoticeWasActive = true;
    } else {
        // Only the first inactive step sets the hold; setting it on later ones would push the end
        // forward forever.
        if (topNoticeWasActive) {
            topNoticeHoldUntil = showAnnouncements ? now + TopNoticeHoldSeconds : now;
        } else if (!topNoticeExpanded && topNoticeOpenness == 0 && now >= topNoticeHoldUntil) {
            return;
        }
        topNoticeWasActive = false;
        target = showAnnouncements && now < topNoticeHoldUntil;
    }
    // A change of direction starts from the present openness, so a strip caught halfway out turns
    // round without a jump.
    if (target != topNoticeExpanded) {
        topNoticeExpanded = target;
        topNoticeSlideAt = now;
        topNoticeSlideFrom = topNoticeOpenness;
    }
    const double span = target ? TopNoticeSlideInSeconds : TopNoticeSlideOutSeconds;
    const double t = std::clamp((now - topNoticeSlideAt) / span, 0.0, 1.0);
    double eased = 0;
    // Sliding in starts fast and slows down (t = 0.5 gives 0.875); sliding out is slow at both
    // ends (0.25 gives 0.0625, 0.5 gives 0.5).
    if (target) {
        eased = 1 - std::pow(1 - t, 3);
    } else {
        eased = t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2;
    }
    const double goal = target ? 1 : 0;
    topNoticeOpenness = topNoticeSlideFrom + (goal - topNoticeSlideFrom) * eased;
    topNoticePanel->SetVisible(target || topNoticeOpenness > 0);
    PositionTopNoticeStrip();
    // Text, toggle and list appear only on a fully open strip with something to show; during the
    // hold and the slides just the bar is seen.
    const bool controls = active && topNoticeOpenness >= 1;
    topNoticeControls->SetDisplayed(controls);
    topNoticeList->SetDisplayed(controls && topNoticeListOpen);
}

void MobileNotices::PositionTopNoticeStrip() {
    if (!topNoticePanel) return;
    // At width 300 and openness 0.25 the panel is moved 225 px to the right; at 1 it is in place.
    const auto shift = static_cast<float>(topNoticeWidth * (1 - topNoticeOpenness));
    topNoticePanel->Style().SetTranslate(ui::Length::Px(shift), ui::Length::Px(0));
}

// The image is positioned absolutely, so it takes no room from the button's text; SetTopNoticeIcon
// makes that room by padding. It starts hidden.
ImageRef MobileNotices::CreateTopNoticeIcon(ui::Element& button) {
    auto image = std::make_shared<ui::Image>();
    image->SetPickingMode(ui::PickingMode::Ignore);
    image->SetScaleMode(ui::ScaleMode::Fit);
    ui::InlineStyle& style = image->Style();
    style.SetPosition(ui::Position::Absolute);
    style.SetLeft(ui::Length::Px(4));
    style.SetTop(ui::Length::Px(2));
    style.SetWidth(ui::Length::Px(22));
    style.SetHeight(ui::Length::Px(22));
    image->SetDisplayed(false);
    button.Add(image);
    return image;
}

void MobileNotices::SetTopNoticeIcon(ui::Element& button, ui::Image& image, std::int32_t icon) {
    auto texture = icon > 0 ? MobileItems::IconById(icon) : nullptr;
    const bool shown = texture != nullptr;
    image.SetTexture(std::move(texture));
    image.SetDisplayed(shown);
    // The icon spans 4 to 26 px, so 28 leaves a gap of 2 before the text. An id without a texture
    // is laid out like no icon.
    button.Style().SetPaddingLeft(ui::Length::Px(shown ? 28 : 4));
}

// Loads a strip texture once per environment. A null result is cached too, so it isn't requested
// again until the environment changes.
std::shared_ptr<const ui::Texture> MobileNotices::NoticeArt(const std::string& name) {
    // What was read belongs to the resources of one environment.
    static std::int32_t environment = -1;
    if (environment != MobileContentAssets::Environments()) {
        noticeTextures_.clear();
        environment = MobileContentAssets::Environments();
    }
    if (const auto found = noticeTextures_.find(name); found != noticeTextures_.end()) return found->second;
    auto texture = MobileContentAssets::LoadTexture("Quorvel/Notices/" + name);
    return noticeTextures_.emplace(name, std::move(texture)).first->second;
}

// Creates the strip's elements and hooks it to the map views and to layout changes. The page must
// already exist, as the handlers are registered on it.
void MobileNotices::BuildTopNoticeStrip(MobileMapViews* mapViews) {
    topNoticePanel = PassThrough("top-notice-panel");
    // Matches the new icon image, which starts hidden. An id left from an earlier strip could
    // equal the next notice's, and UpdateTopNotices would then skip setting it.
    shownTopNoticeIcon = 0;
    ElementRef bar = PassThrough("top-notice-bar");
    if (auto banner = NoticeArt("banner")) bar->Style().SetBackgroundImage(std::move(banner));
    topNoticeControls = PassThrough("top-notice-controls");
    ElementRef band = PassThrough("top-notice-band");
    topNoticeSpent = PassThrough("top-notice-spent");
    band->Add(topNoticeSpent);
    topNoticeControls->Add(band);
    bar->Add(topNoticeControls);
    topNoticePanel->Add(bar);

    topNoticeText = MobileUi::Action("", [this] {
        if (shownTopNoticeKey) AnswerTopNotice(*shownTopNoticeKey);
    }, "top-notice-line cut-to-fit");
    topNoticeText->SetRichText(false);
    topNoticeIcon = CreateTopNoticeIcon(*topNoticeText);
    topNoticeControls->Add(topNoticeText);

    topNoticeToggle = MobileUi::Action("", [this] {
        topNoticeListOpen = !topNoticeListOpen;
        RefreshTopNotices();
    }, "top-notice-toggle");
    topNoticeChevron = std::make_shared<ui::Image>();
    topNoticeChevron->SetPickingMode(ui::PickingMode::Ignore);
    topNoticeChevron->SetScaleMode(ui::ScaleMode::Fit);
    topNoticeChevron->AddClass("top-notice-chevron");
    topNoticeChevron->SetTexture(NoticeArt("chevron-expanded"));
    topNoticeToggle->Add(topNoticeChevron);
    topNoticeControls->Add(topNoticeToggle);

    topNoticeList = MobileUi::Element("top-notice-list");
    topNoticeList->SetDisplayed(false);
    topNoticePanel->Add(topNoticeList);

    if (mapViews) mapViews->AttachNoticeStrip(topNoticePanel);
    // Placed whenever the page or the minimap moves; both handlers live on elements of this page.
    page->RegisterCallback<ui::GeometryChangedEvent>([this](ui::GeometryChangedEvent&) { PlaceTopNoticeStrip(); });
    if (ui::Element* minimap = page->Query({}, "mobile-minimap")) {
        minimap->RegisterCallback<ui::GeometryChangedEvent>(
            [this](ui::GeometryChangedEvent&) { PlaceTopNoticeStrip(); });
    }
}

// Hides the strip at once, without the slide, and resets its animation state, so the next active
// step slides in from the start. The notices themselves are kept. The strip must have been built.
void MobileNotices::FoldTopNoticeStrip() {
    topNoticePanel->SetVisible(false);
    shownTopNoticeKey.reset();
    topNoticeText->SetText("");
    // Compares with the old id, so it has to run before that is zeroed.
    if (shownTopNoticeIcon != 0) SetTopNoticeIcon(*topNoticeText, *topNoticeIcon, 0);
    shownTopNoticeIcon = 0;
    topNoticeWidth = TopNoticeMaximumWidth;
    topNoticeExpanded = false;
    topNoticeWasActive = false;
    topNoticeSlideAt = 0;
    topNoticeSlideFrom = 0;
    topNoticeOpenness = 0;
    topNoticeHoldUntil = 0;
    RefreshTopNotices();
}

// Sizes the strip to the room between the page's left edge and the minimap, and leaves it as it
// was when either is missing.
void MobileNotices::PlaceTopNoticeStrip() {
    if (!page || !topNoticePanel) return;
    const ui::Element* minimap = page->Query({}, "mobile-minimap");
    if (!minimap) return;
    const float space = minimap->WorldBound().x - page->WorldBound().x;
    // Before layout the bounds may be unusable; the negated test also rejects NaN, which "space <=
    // 0" would let through.
    if (!(space > 0) || !std::isfinite(space)) return;
    const float w = std::clamp(space - page->WorldBound().width / 2 - 122, TopNoticeMinimumWidth,
                               TopNoticeMaximumWidth);
    // The minimum width may exceed the room there is; the strip then takes just that room.
    topNoticeWidth = std::min(space, w);
    topNoticePanel->Style().SetWidth(ui::Length::Px(topNoticeWidth));
    // The sideways shift depends on the width, so it is worked out again, also in the middle of a
    // slide.
    PositionTopNoticeStrip();
}

}  // namespace quorvel
