#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileTargetCatalog.h"
#include "world/ActorKey.h"
#include "world/MobileFairyState.h"
#include "world/MobilePlayerAppearance.h"

namespace quorvel::ui {
class StyleSheet;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// Actors as the HUD and the features see them, the selected target with its marker, panel and head gauges, the
// once-a-second status query, and the relay of the local player's look. Main thread only.
class TargetHud {
public:
    // One known actor; replaced whole when the actor spawns again, so a holder of the old record keeps its values.
    struct TargetEntity {
        std::string Name;
        std::int32_t Level = 0;
        std::int32_t Class = 0;
        std::int32_t Gender = 0;
        std::int32_t Morph = 0;
        std::int32_t Portrait = 0;
        std::int32_t Race = 0;
        std::int32_t Element = 0;
        std::int32_t Vnum = 0;
        std::int32_t Owner = 0;
        std::int32_t Hp = 100;
        std::int32_t Mp = 100;
        std::int32_t FairyRate = -1;
    };

    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileTarget";
    static constexpr std::string_view TexturePath = "Quorvel/Target/";
    static constexpr double QuerySeconds = 1;
    static constexpr float PanelBarWidth = 105;
    static constexpr float HeadBarWidth = 50;
    static constexpr std::int32_t PlayerRace = 18150;
    static constexpr std::int32_t PlayerElement = 17100;

    // The built-in texture "Quorvel/Target/<name>"; none when missing.
    static std::shared_ptr<const ui::Texture> TargetTexture(std::string_view name);
    // No texture for an id of 0 or less, else the texture named by the id in decimal.
    static std::shared_ptr<const ui::Texture> TargetIcon(std::int32_t id);

    explicit TargetHud(MobileApp& app);

    std::map<ActorKey, std::shared_ptr<TargetEntity>> targetEntities;
    ActorKey selectedTarget;
    std::optional<MobileTargetCatalog> targetCatalog;
    bool targetCatalogLoaded = false;
    std::array<ImageRef, 8> targetBuffs;
    ElementRef targetPanel;
    ElementRef targetSceneGauges;
    LabelRef targetName;
    LabelRef targetLevel;
    ImageRef targetPortrait;
    ImageRef targetRace;
    ImageRef targetElement;
    ImageRef targetHp;
    ImageRef targetMp;
    ImageRef targetSceneHp;
    ImageRef targetSceneMp;
    ButtonRef targetInspectPortrait;
    std::shared_ptr<const ui::Texture> targetGreen;
    std::shared_ptr<const ui::Texture> targetYellow;
    std::shared_ptr<const ui::Texture> targetRed;
    std::shared_ptr<const ui::Texture> targetMana;
    // Real time since start-up at which the next status query is due.
    double nextTargetQuery = 0;
    // While above 0, the real time at which the marker's attack tint ends.
    double selectionAttackUntil = 0;

    void SetTarget(std::int32_t type, std::int32_t id);
    void ClearCloakedTarget();
    void ResetTargetHud();
    void HandleTargetPacket(const GamePacket& fields);
    void ReadTargetSpawn(const GamePacket& fields);
    void RegisterLocalTarget();
    void UpdateTargetAppearance(ActorKey identity, std::optional<std::int32_t> morph,
                                std::optional<std::int32_t> element);
    void BuildTargetHud(const ElementRef& page);
    void RefreshTargetHud();
    void SetTargetAppearance(const TargetEntity& actor);
    void SetTargetVitals(const TargetEntity& actor);
    void QueryTargetStatus(double now);
    void UpdateTargetHud(double now);
    // The selected target's record; null when nothing known is selected.
    const TargetEntity* SelectedEntity() const;

    // Stores the local player's look; re-dressing the avatar comes with the appearance packets.
    void UpdateLocalPlayerAppearance(std::int32_t id, const MobilePlayerAppearance& look);
    // Another player's fairy: its rate and element icon in the known record, redrawn when that player is selected.
    void UpdateTargetFairy(std::int32_t id, const MobileFairyState& fairy);

private:
    void ReadTargetStatus(const GamePacket& fields);
    void ClickTargetPanel();

    MobileApp& app_;
    std::shared_ptr<const ui::StyleSheet> stylesheet_;
};

}  // namespace quorvel
