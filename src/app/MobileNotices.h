#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileMapViews;
class Time;
namespace ui {
class Texture;
}

// What the server has to say that no feature claimed: the dialog queue whose answers send the server's reply
// commands, transient notices over the HUD, memo lines for the chat, and the timed top-notice strip of server
// announcements beside the minimap.
class MobileNotices {
public:
    using Send = std::function<void(const std::string&)>;
    using AddChatLine = std::function<void(const std::string&, std::int32_t channel)>;
    using OpenAchievement = std::function<void(std::int32_t)>;
    using OpenRaid = std::function<void(std::uint64_t)>;
    using Callback = std::function<void()>;

    // A dialog waiting or shown: a question when it has an accept command, information otherwise.
    struct DialogEntry {
        std::string Message;
        std::optional<std::string> Accept;
        std::optional<std::string> Decline;
        bool EventQuestion = false;
        // When present and false at the moment Yes is pressed, Yes answers with no command.
        std::function<bool()> CanAccept;
    };
    struct TransientNotice {
        std::optional<std::string> Message;
        double ExpiresAt = 0;
        bool Emphasised = false;
    };
    // One server announcement of the strip.
    struct TopNotice {
        std::string Key;
        std::string Message;
        Callback Action;
        double ExpiresAt = 0;
        double Duration = 0;
        std::int32_t Icon = 0;
    };

    static constexpr double TransientSeconds = 4;
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileNotices";
    static constexpr std::string_view RevivalAccept = "#revival^0";
    static constexpr std::string_view RevivalDecline = "#revival^1";
    static constexpr float TopNoticeMaximumWidth = 337;
    static constexpr float TopNoticeMinimumWidth = 142;
    static constexpr float TopNoticeRowHeight = 25;
    static constexpr std::size_t VisibleTopNoticeRows = 5;
    static constexpr double TopNoticeCycleSeconds = 6;
    static constexpr double TopNoticeHoldSeconds = 2;
    static constexpr double TopNoticeSlideInSeconds = 0.35;
    static constexpr double TopNoticeSlideOutSeconds = 0.3;
    static constexpr double TopNoticeLongestSeconds = 3600;

    MobileNotices(const Time& time, Send send, AddChatLine addChatLine, OpenAchievement openAchievement,
                  OpenRaid openRaid);

    // The head is the dialog on screen.
    std::deque<DialogEntry> noticeDialogs;
    ElementRef noticeDialog;
    bool eventQuestionOpen = false;
    LabelRef transientNotice;
    TransientNotice transientNoticeState;
    ElementRef page;
    bool showAnnouncements = true;

    // The strip: its entries newest first, its elements (none off the world HUD) and its timing.
    std::vector<TopNotice> topNotices;
    ElementRef topNoticePanel;
    ElementRef topNoticeControls;
    ElementRef topNoticeSpent;
    ElementRef topNoticeList;
    ButtonRef topNoticeText;
    ButtonRef topNoticeToggle;
    ImageRef topNoticeIcon;
    ImageRef topNoticeChevron;
    bool topNoticeListOpen = false;
    double topNoticeCycleAt = 0;
    std::int32_t topNoticeCycleStart = 0;
    bool topNoticeExpanded = false;
    bool topNoticeWasActive = false;
    double topNoticeSlideAt = 0;
    double topNoticeSlideFrom = 0;
    double topNoticeOpenness = 0;
    double topNoticeHoldUntil = 0;
    float topNoticeWidth = TopNoticeMaximumWidth;
    std::optional<std::string> shownTopNoticeKey;
    std::int32_t shownTopNoticeIcon = 0;

    // The notice packets; every other header is ignored. `playerId` tells the player's own revival apart.
    void HandlePacket(const GamePacket& fields, std::int32_t playerId);
    // Appends a dialog (an empty message is ignored) and shows it when nothing is on screen.
    void QueueDialog(std::string message, std::optional<std::string> accept, std::optional<std::string> decline,
                     bool eventQuestion = false, std::function<bool()> canAccept = nullptr);
    // Shows the message over the HUD for 4 s, emphasised for a type other than 0; an empty message is ignored.
    void ShowTransient(std::string message, std::int32_t type);
    // Builds the notice layer on a new HUD page: the transient label and the strip (placed by the map views
    // beside the minimap), then shows them as a new map does.
    void Attach(ElementRef hudPage, MobileMapViews* mapViews);
    // A new map's notices: the transient label as its state says, the strip folded and the head of the dialog
    // queue again, since the page dropped the dialog that was on screen.
    void ShowOnNewMap();
    // The notice layer built before, on its HUD page shown again for a new map or session: as ShowOnNewMap.
    void Reattach(ElementRef hudPage);
    // Per-frame upkeep: the transient notice's expiry and the strip.
    void Update(double now);
    // Forgets the dialogs and the announcements and lets go of the page; the elements stay built, hidden, for the
    // page's next session, and the announcement setting and callbacks stay.
    void Reset();

    // Removes the dialog on screen from the queue and shows the next.
    void CloseNoticeDialog();

    // The strip.
    void AddTopNotice(std::string key, std::string message, Callback action, double seconds, std::int32_t icon);
    void RefreshTopNotices();
    // A row of the list was tapped: the strip shows that entry from now on.
    void SelectTopNotice(const std::string& key);
    // The line was tapped: a live entry with an action is taken off the strip, then its action runs.
    void AnswerTopNotice(const std::string& key);
    void SetAnnouncementsEnabled(bool enabled);
    void UpdateTopNoticeSlide(double now, bool active);
    void PositionTopNoticeStrip();
    // An icon image for a strip button: ignores input, fits 22 × 22 pixels at (4, 2), hidden until it has art.
    static ImageRef CreateTopNoticeIcon(ui::Element& button);
    // The item icon of that number (none for 0 or less), the button's text indented past it when shown.
    static void SetTopNoticeIcon(ui::Element& button, ui::Image& image, std::int32_t icon);
    // "Quorvel/Notices/" + name, loaded once; a missing texture is remembered as missing.
    static std::shared_ptr<const ui::Texture> NoticeArt(const std::string& name);

    // The template of the key in field `keyIndex` filled with the later fields; "" for an unknown key or a
    // template that does not fit.
    static std::string LocalizedNotice(const GamePacket& fields, std::size_t keyIndex);
    // The fields from `start` on, joined with single spaces and chat-decoded.
    static std::string LiteralNotice(const GamePacket& fields, std::size_t start);
    // A reply command: more than one character, starting with "#".
    static bool NoticeCallback(const std::string& token);
    // Whether the notices speak French: the current language's choice.
    static bool FrenchNotices();

private:
    void ShowNextNoticeDialog();
    void AnswerNoticeDialog(const std::optional<std::string>& command);
    void DismissRevival();
    void EndEventQuestions();
    // Reads the "topnoticei…" family; false for another header.
    bool HandleTopNoticePacket(const GamePacket& fields);
    void BuildTopNoticeStrip(MobileMapViews* mapViews);
    void FoldTopNoticeStrip();
    void PlaceTopNoticeStrip();
    void UpdateTopNotices(double now);
    void CloseTopNoticeList();

    const Time& time_;
    Send send_;
    AddChatLine addChatLine_;
    OpenAchievement openAchievement_;
    OpenRaid openRaid_;
    static std::map<std::string, std::shared_ptr<const ui::Texture>, std::less<>> noticeTextures_;
};

}  // namespace quorvel
