// Fuzz target: lines of notice packets (dialogs, questions, transient notices, memos, revivals, the events' end
// and the announcements of the top-notice strip) through the notices of a headless app, drawn on a HUD page of
// their own beside a minimap frame. The first byte chooses whether announcements show. Before each line the
// clock moves by a step the line's last byte picks; after it the shown dialog is sometimes answered and the
// strip's line tapped. After every line the notices must hold only what the packets may put there: one dialog
// on screen exactly when the page has a queue, the head being the one shown, announcements living 1 s to an
// hour and none expired, the strip's openness within 0 to 1.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "net/GameConnection.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "play/MobileMapViews.h"

namespace {

constexpr std::int32_t FuzzPlayer = 77;
// Clock steps in seconds, picked by a line's last byte: frames, the cycle, the hold and whole lifetimes.
constexpr double Steps[] = {0, 0.016, 0.1, 0.35, 1, 2, 6, 61};

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::MobileNotices& notices, const quorvel::ui::Element& page, double now) {
    using quorvel::MobileNotices;
    Require(static_cast<bool>(notices.noticeDialog) == !notices.noticeDialogs.empty());
    Require(page.QueryAll({}, "notice-dialog").size() == (notices.noticeDialog ? 1u : 0u));
    if (notices.noticeDialog) {
        Require(notices.noticeDialog->Parent() == &page);
        Require(notices.eventQuestionOpen == notices.noticeDialogs.front().EventQuestion);
    }
    for (const auto& entry : notices.noticeDialogs) Require(!entry.Message.empty());
    for (const auto& entry : notices.topNotices) {
        Require(!entry.Message.empty());
        Require(entry.Duration >= 1 && entry.Duration <= MobileNotices::TopNoticeLongestSeconds);
        Require(entry.ExpiresAt > now);
    }
    Require(notices.topNoticeOpenness >= 0 && notices.topNoticeOpenness <= 1);
    Require(!notices.topNoticeListOpen || !notices.topNotices.empty());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Packet lines are at most a packet long; several make up one input.
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    auto& [runner, app] = fuzz::StartApp("quorvel-notice-fuzz");
    MobileNotices& notices = *app->notices;
    notices.Reset();
    if (size == 0) return 0;
    notices.SetAnnouncementsEnabled(data[0] & 1);

    const ElementRef page = MobileUi::Element("hud");
    app->panel->Root().Add(page);
    MobileMapViews views;
    views.Attach(page);
    notices.Attach(page, &views);

    const std::string_view lines(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t start = 0;
    while (start <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string_view line = lines.substr(start, end - start);
        start = end + 1;
        const std::uint8_t choice = line.empty() ? 0 : static_cast<std::uint8_t>(line.back());
        runner.GetClock().Advance(Steps[choice % std::size(Steps)]);
        notices.HandlePacket(GamePacket(line), FuzzPlayer);
        const double now = runner.GetTime().RealtimeSinceStartup();
        notices.Update(now);
        if ((choice & 8) && notices.noticeDialog) {
            const auto buttons = notices.noticeDialog->QueryAll<ui::Button>();
            ui::ClickEvent click;
            buttons[(choice >> 4) % buttons.size()]->SendEvent(click);
        }
        if ((choice & 16) && notices.shownTopNoticeKey) notices.AnswerTopNotice(*notices.shownTopNoticeKey);
        if ((choice & 32) && !notices.topNotices.empty()) {
            notices.topNoticeListOpen = true;
            notices.RefreshTopNotices();
            notices.SelectTopNotice(notices.topNotices.back().Key);
        }
        Check(notices, *page, now);
    }
    page->RemoveFromHierarchy();
    return 0;
}
