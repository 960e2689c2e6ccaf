#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"
#include "economy/NpcConversation.h"
#include "platform/async/Task.h"

namespace quorvel::ui {
class ScrollView;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

class GameConnection;
class MobileApp;

// NPC conversations and the NPC window they, the NPC shops and visited player shops are shown in; the shops'
// purchases and sales (one operation in flight, each with its time-out); and NPC crafting with its own window.
// Main thread only.
class Npc {
public:
    // --- conversations and the NPC window ---
    static constexpr std::string_view ArtRoot = "Quorvel/Npc/";
    static constexpr std::string_view StyleSheetPath = "Quorvel/Npc/NpcWindow";
    static constexpr std::int32_t ClosingPage = 100;
    static constexpr std::int32_t CraftingRunner = 14;

    // --- shops ---
    enum class NpcOperation { None = 0, Shop = 1, Buy = 2, Sell = 3 };
    struct ShopOffer {
        std::int32_t Slot = 0;
        std::int32_t Vnum = 0;
        std::int32_t MaxQuantity = 0;
        std::int64_t Price = 0;
        bool Skill = false;
        bool operator==(const ShopOffer&) const = default;
    };
    struct NpcSkillEntry {
        std::int32_t Icon = 0;
        std::optional<std::string> Name;
    };
    static constexpr std::int32_t PlayerShop = 1;
    static constexpr std::int32_t NpcShop = 2;
    static constexpr std::int32_t NpcPurchaseLimit = 99;
    static constexpr std::int32_t PlayerShopLimit = 255;
    static constexpr std::int32_t MinShopCells = 20;
    static constexpr std::int32_t MaxShopCells = 160;
    static constexpr std::int64_t MaxPrice = 2147483647;
    static constexpr double OperationSeconds = 4;
    static constexpr std::string_view SkillTablePath = "Quorvel/Npc/Skills";

    // --- crafting ---
    static constexpr std::int32_t CraftRecipeSlots = 20;
    static constexpr std::int32_t CraftMaterialSlots = 10;
    static constexpr std::string_view CraftArt = "Quorvel/Npc/Crafting/";
    static constexpr std::string_view CraftStyleSheet = "Quorvel/Npc/MobileCrafting";
    static constexpr double CraftPreviewSeconds = 4;
    static constexpr double CraftConfirmSeconds = 5;
    static constexpr float CraftWidth = 262;
    static constexpr float CraftHeight = 429;
    struct CraftMaterial {
        std::int32_t Vnum = 0;
        std::int32_t Needed = 0;
        bool operator==(const CraftMaterial&) const = default;
    };

    explicit Npc(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, std::int32_t> npcSpawnDialogs;
    std::map<std::int32_t, std::shared_ptr<const NpcConversation>> npcScripts;
    std::int32_t npcScriptRevision = -1;
    ElementRef npcOverlay;
    ElementRef npcWindow;
    ElementRef npcBody;
    ElementRef npcShopPane;
    ElementRef npcInventoryPane;
    LabelRef npcTitle;
    LabelRef npcNotice;
    std::int32_t npcInteractionId = 0;
    bool npcDialogueForPlayer = false;
    std::shared_ptr<const NpcConversation> npcDialogue;
    std::int32_t npcDialoguePage = 0;

    std::vector<ShopOffer> npcOffers;
    std::optional<std::map<std::int32_t, NpcSkillEntry>> npcSkills;
    NpcOperation npcOperation = NpcOperation::None;
    std::int32_t npcOperationSequence = 0;
    std::int32_t npcShopType = 0;
    std::int32_t npcShopTab = 0;
    bool npcSelling = false;
    bool npcSkillShop = false;
    LabelRef npcBalance;
    std::optional<std::pair<ElementRef, ButtonRef>> npcDetail;

    std::vector<std::int32_t> craftRecipes;
    std::vector<CraftMaterial> craftMaterials;
    ElementRef craftOverlay;
    ElementRef craftFrame;
    ElementRef craftRecipeGrid;
    ElementRef craftMaterialGrid;
    ElementRef craftQuestion;
    ButtonRef craftButton;
    LabelRef craftNotice;
    std::int32_t craftRecipe = 0;
    std::int32_t craftAmount = 0;
    std::int32_t craftPreviewRevision = 0;
    std::int32_t craftRequestRevision = 0;
    std::shared_ptr<GameConnection> craftRequest;
    std::optional<std::pair<std::int16_t, std::int16_t>> craftSource;
    bool craftPreviewPending = false;
    bool keepCraftOpen = false;

    // --- conversations and the NPC window ---
    bool HandleNpcPacket(const GamePacket& fields);
    void OpenNpcInteraction(std::int32_t npcId);
    // A sign's shop: a player's shop, or the first "shopping" button of the NPC's conversation (tab 100 without).
    void OpenShopFromBanner(std::int32_t type, std::int32_t ownerId);
    std::shared_ptr<const NpcConversation> LoadNpcConversation(std::int32_t id);
    void RenderNpcDialogue();
    void AddNpcDialogueLine(ui::Element& content, std::string_view raw);
    void ChooseNpcDialogue(const std::string& raw);
    std::string NpcName(std::int32_t type, std::int32_t id, std::string fallback) const;
    bool ShowNpcPanel(const std::string& title, bool shop);
    void SetNpcShopLayout(bool shop);
    void RemoveNpcShopPanes();
    void CloseNpcPanel();
    void ResetNpcInteractions();
    static std::shared_ptr<ui::ScrollView> MakeNpcScroll();
    static LabelRef NpcLabel(std::string text, std::string_view style);
    // The portrait a text line's tag names: the player's own for -1, the NPC art for a number above 0.
    std::shared_ptr<const ui::Texture> NpcPortrait(std::int32_t number) const;

    // --- shops ---
    void RequestShop(std::int32_t shopType, std::int32_t tab, std::int32_t argument);
    std::string NpcShopTitle(std::int32_t shopType) const;
    // Sends one operation and starts its wait; nothing while another is in flight, without the NPC window or a
    // connection, or during a trade.
    void SendNpcOperation(const std::string& packet, NpcOperation operation, const std::string& notice);
    void FinishNpcOperation(const std::string& message);
    void ClearNpcCommerce();
    bool HandleNpcCommercePacket(const GamePacket& fields);
    void ReadNpcShop(const GamePacket& fields);
    void RenderNpcShop(bool selling);
    void AddNpcShopTabs();
    void UpdateNpcBalance();
    static std::shared_ptr<ui::ScrollView> CreateShopStock();
    static ButtonRef ShopStockCell(std::shared_ptr<const ui::Texture> icon, std::string tooltip, std::int32_t count,
                                   std::int32_t upgrade, std::function<void()> select);
    NpcSkillEntry NpcSkill(std::int32_t vnum);
    void PickShopPurchase(const ElementRef& details, const ShopOffer& offer, const std::string& name);
    void PickShopSale(const ElementRef& details, const MobileInventory::ItemSlot& item, std::int32_t price);
    void SetNpcQuantity(const ElementRef& details, const std::string& name, std::int32_t max,
                        std::optional<std::int64_t> price, const std::string& action,
                        std::function<void(std::int32_t)> submit);
    static std::string NpcMessage(const GamePacket& fields, std::size_t key);
    // The "n_inv" list a shop of that type reads: its offers in packet order, malformed entries skipped.
    static std::vector<ShopOffer> ReadShopOffers(const GamePacket& fields, std::int32_t shopType, bool skillShop);
    // The cells of the Buy side: one per offer of a skill shop, else the highest slot + 1; 20 to 160.
    static std::int32_t ShopCellCount(const std::vector<ShopOffer>& offers, bool skillShop);
    // A typed quantity as a purchase takes it: 1 for 0 or less, at most `max`.
    static std::int32_t ClampQuantity(std::int32_t value, std::int32_t max);

    // --- crafting ---
    void RequestNpcCraftList(std::int32_t runner, std::int32_t argument);
    void HandleCraftPacket(const GamePacket& fields);
    void OpenCrafting(const GamePacket& fields);
    void DrawCraftRecipes();
    void DrawCraftMaterials();
    void SelectCraftRecipe(std::int32_t vnum);
    void ReadCraftMaterials(const GamePacket& fields);
    std::int32_t CraftMaterialQuantity(std::int32_t vnum) const;
    std::optional<std::string> CraftCommand(std::int32_t action, std::int32_t vnum);
    void ConfirmCraft();
    void SubmitCraft(std::int32_t result);
    void FinishCraftRequest(const std::string& message);
    void CloseCraftQuestion();
    void CloseCraftingWindow();
    static ElementRef CraftCell(std::int32_t vnum, const std::string& amount, std::function<void()> click);
    static ImageRef CraftGlyph(std::string_view name);
    static void CraftPlace(ui::Element& parent, ElementRef element, float x, float y, float width, float height);
    static ElementRef CraftSection(ui::Element& window, const std::string& title, float titleY, float y, float height);
    // The recipes of an "m_list 2" list: unsigned 16-bit numbers other than 0, in order.
    static std::vector<std::int32_t> ReadCraftRecipes(const GamePacket& fields);
    // The materials of an "m_list 3" answer, same numbers summed in order of first appearance, with its amount;
    // none for a packet that breaks any rule.
    static std::optional<std::pair<std::int32_t, std::vector<CraftMaterial>>> ReadCraftAnswer(const GamePacket& fields);

    // A window of its own opens: the open game window closes, and the joystick, the pickup, the attack and the
    // walk route stop.
    void StopForWindow();

private:
    bool InWorldAndFree() const;
    void OpenConversation(const GamePacket& fields);
    Task<void> AwaitNpcOperation(Task<bool> sending, std::int32_t sequence);
    Task<void> AwaitCraftPreview(Task<bool> sending, std::int32_t revision);
    Task<void> AwaitCraftRequest(Task<bool> sending, std::shared_ptr<GameConnection> connection, std::int32_t revision);
    bool CraftMaterialsHeld() const;

    MobileApp& app_;
};

}  // namespace quorvel
