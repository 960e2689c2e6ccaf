#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/async/Task.h"

namespace quorvel {

class GameConnection;
class MobileApp;
namespace ui {
class Element;
class Texture;
struct PointerDownEvent;
}  // namespace ui

// The player's status panel in the HUD's left column: portrait, level, name, health and mana gauges with their
// numbers, job and experience gauges with a tap-to-show hint, a one-line message and the specialist button. Fed by
// the server's status packets while the player is in the world; its values outlive the HUD page and start afresh
// on the first map of a world entry. Also the placement, art and portrait helpers other HUD panels share.
// Main thread only.
class StatusHud {
public:
    // A gauge's value and maximum.
    using Vital = std::pair<std::int32_t, std::int32_t>;

    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileStatus";
    static constexpr std::string_view ArtRoot = "Quorvel/Status/";
    static constexpr float BarWidth = 146;
    static constexpr double NoticeSeconds = 4;
    static constexpr double RequestBlockSeconds = 1.5;
    static constexpr double TransformDelaySeconds = 5;
    static constexpr double PortraitDoubleTapSeconds = 0.4;
    static constexpr double RefreshSeconds = 0.2;

    // Places a part of a HUD panel absolutely at (x, y) with that size, in pixels, and adds it to the panel.
    static void PositionStatusPart(ui::Element& panel, ElementRef element, float x, float y, float width, float height);
    // An image of the status art of that name (empty without a name) that ignores the pointer, placed on the panel.
    static ImageRef StatusArtPart(ui::Element& panel, std::optional<std::string_view> art, float x, float y,
                                  float width, float height);
    // An empty plain-text "desktop-status-copy" label that ignores the pointer, placed on the panel.
    static LabelRef StatusLabel(ui::Element& panel, float x, float y, float width, float height);
    // "Quorvel/Status/" followed by the name; none when missing.
    static std::shared_ptr<const ui::Texture> StatusTexture(std::string_view art);
    // The portrait of a class and gender, in a specialist form's look when that form has art of its own; none for
    // an unknown class without a form's.
    static std::shared_ptr<const ui::Texture> CharacterPortrait(std::int32_t characterClass, std::int32_t gender,
                                                                std::int32_t form);
    // The status art names CharacterPortrait tries, the form's own first; the form's is absent when it has none,
    // the class's when the class is unknown (then no portrait is shown without the form's).
    static std::pair<std::optional<std::int32_t>, std::optional<std::int32_t>> PortraitCandidates(
        std::int32_t characterClass, std::int32_t gender, std::int32_t form);
    // 0 when the maximum is below 1; otherwise value / maximum limited to 0 … 1.
    static float StatusRatio(Vital vital);

    explicit StatusHud(MobileApp& app) : app_(app) {}

    std::string statusName;
    std::int32_t statusLevel = 0;
    std::int32_t statusClass = 0;
    std::int32_t statusGender = 0;
    std::int32_t statusMorph = 0;
    Vital statusHp{0, 0};
    Vital statusMp{0, 0};
    Vital statusXp{0, 0};
    Vital statusJobXp{0, 0};
    // Real times since start-up; 0 when nothing is pending.
    double statusTransformAt = 0;
    double statusCooldownUntil = 0;
    std::string statusNotice;
    double statusNoticeUntil = 0;
    std::string shownSpecialistArt;
    // Real time of the last tap on the status portrait; minus infinity makes the next tap a first one.
    double lastControlPortraitTap = -std::numeric_limits<double>::infinity();

    ElementRef statusPanel;
    ImageRef statusPortrait;
    ImageRef statusHpBar;
    ImageRef statusMpBar;
    ImageRef statusJobBar;
    ImageRef statusXpBar;
    ElementRef statusExperienceHint;
    LabelRef statusJobHint;
    LabelRef statusXpHint;
    LabelRef statusLevelLabel;
    LabelRef statusNameLabel;
    LabelRef statusHpLabel;
    LabelRef statusMpLabel;
    LabelRef statusMessage;
    ButtonRef statusSpecialist;

    // The panel for the HUD's left column; `firstMap` starts the values afresh from the chosen lobby character.
    ElementRef CreateStatusHud(bool firstMap);
    // A new session's values, afresh from the chosen lobby character.
    void StartStatusSession();
    // The panel drawn from the values, its experience hint folded.
    void RefreshStatusHud();
    void HandleStatusPacket(const GamePacket& fields);
    void RefreshStatusPortrait();
    void RefreshStatusVitals();
    void RefreshStatusExperience();
    void RefreshSpecialistStatus();
    void UpdateExperienceHint();
    // The message shown in the panel for 4 s.
    void ShowStatusNotice(const std::string& message);
    // Any press on the UI root (capturing phase): a shown hint hides, a press on the panel shows it.
    void ToggleStatusExperience(const ui::PointerDownEvent& event);
    // A second tap within 0.4 s selects every controlled actor.
    void SelectPlayerPortrait();
    // Puts on or takes off the specialist form.
    Task<void> RequestSpecialist();
    // Confirms the transformation the server delayed, once the delay has passed and nothing replaced it.
    Task<void> FinishSpecialistTransform(std::shared_ptr<GameConnection> connection, double started);
    void SetSpecialistArt(const std::string& art);

private:
    void BuildSpecialistButton(ui::Element& panel);
    // The send failed while the player stayed in the world on that connection: the button is free again.
    void ReportSendFailure(const std::shared_ptr<GameConnection>& connection);

    MobileApp& app_;
};

}  // namespace quorvel
