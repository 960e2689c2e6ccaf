#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"

namespace quorvel {

class MobileApp;

// The family farm on the family miniland: residents, gauges and breeding clocks. The server owns the farm and
// sends it whole between "farm_begin" and "farm_end"; a snapshot replaces the shown one only when every line of
// it was valid, so a broken transfer never shows half a farm.
class FamilyFarm {
public:
    static constexpr std::size_t FarmCapacity = 10;
    static constexpr std::size_t MaxStructures = 256;
    static constexpr std::int32_t FoodCells = 10;
    static constexpr std::int32_t ReleaseVnum = 2088;

    struct FarmAnimal {
        std::string Id;
        std::string Catcher;
        std::string Partner = "-";
        std::int32_t Vnum = 0;
        std::int32_t Gender = 0;
        std::int32_t Loyalty = 0;
        std::int32_t HP = 0;
        std::int32_t MP = 0;
        std::int32_t Entity = 0;
        bool Baby = false;
        double BreedingUntil = 0;

        bool CanBreed() const { return !Baby && Loyalty == 1000 && HP == 100 && MP == 100 && Partner == "-"; }
    };
    struct FarmStructure {
        std::int32_t Slot = 0;
        std::int32_t Vnum = 0;
        std::int32_t Durability = 0;
        bool Placed = false;
        std::vector<std::pair<std::int32_t, std::int32_t>> Materials;
    };
    struct FarmFood {
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
        std::int32_t Value = 0;
        bool operator==(const FarmFood&) const = default;
    };
    struct FarmSnapshot {
        std::int32_t Family = 0;
        std::int32_t Slot = 0;
        std::size_t ExpectedAnimals = 0;
        std::int32_t Enclosure = 0;
        std::int32_t Loyalty = 0;
        std::int32_t FeedHours = 0;
        double UpkeepAt = 0;
        bool Open = false;
        bool Manage = false;
        // In arrival order; ids are unique.
        std::vector<FarmAnimal> Animals;
        std::map<std::int32_t, FarmStructure> Structures;
        std::map<std::int32_t, FarmFood> Food;

        const FarmAnimal* FindAnimal(const std::string& id) const;
    };
    struct FarmVitals {
        std::int32_t HP = 0;
        std::int32_t MP = 0;
        std::int32_t Loyalty = 0;
    };

    explicit FamilyFarm(MobileApp& app) : app_(app) {}

    std::optional<FarmSnapshot> farmIncoming;
    std::optional<FarmSnapshot> farmState;
    bool farmWindowOpen = false;
    bool farmBusy = false;
    std::optional<std::string> farmBreedParent;
    std::map<std::int32_t, FarmVitals> farmResidentVitals;
    // Per entity: the gauge group and its loyalty, health and mana fills.
    std::map<std::int32_t, std::array<ElementRef, 4>> farmSceneGauges;
    // The breeding countdown labels of the open window with their end times.
    std::vector<std::pair<LabelRef, double>> farmBreedingClocks;
    ElementRef farmWindow;

    static std::optional<FarmSnapshot> ParseFarmBeginning(const GamePacket& fields, double now);
    static std::optional<FarmAnimal> ParseFarmAnimal(const GamePacket& fields, double now);
    static std::optional<FarmStructure> ParseFarmStructure(const GamePacket& fields);
    static std::optional<bool> ParseFarmBool(const std::string& text);
    static bool IsFoodItem(std::int32_t vnum);

    enum class FarmTab { Animals = 0, Maintenance = 1, Food = 2 };
    // A food cell chosen to be moved: its cell, item number and quantity.
    struct FeedMove {
        std::int32_t Cell = 0;
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
    };

    FarmTab farmTab = FarmTab::Animals;
    ElementRef farmContent;
    LabelRef farmSummary;
    LabelRef farmUpkeep;
    ElementRef farmFeedDetails;
    std::optional<FeedMove> farmFeedMove;
    std::optional<MobileInventory::ItemSlot> farmFeedDeposit;
    ElementRef farmSceneLayer;

    void BuildFarmSceneVitals(const ElementRef& page);
    void CloseFamilyFarmWindow(bool informServer);
    void HandleFarmPacket(const GamePacket& fields);
    void UpdateFamilyFarm(double now);
    void OpenFamilyFarm();
    void RefreshFamilyFarm();
    void SelectFarmTab(FarmTab tab);
    void RequestFarmRelease(const std::string& id);
    void OpenFarmFoodDeposit();
    void ChooseFarmFeedCell(std::int32_t cell);
    void ClearFarmFeedSelection();
    // Sends a farm command and marks the farm busy until the server answers; false when refused.
    bool SendFarmCommand(const std::string& packet);
    void ChooseFarmPair(const std::string& id);
    void ResetFamilyFarm();
    void RemoveFarmSceneVitals(std::int32_t id);

private:
    void DrawFarmAnimal(const FarmAnimal& animal);
    void DrawFarmStructure(const FarmStructure& structure);
    void DrawFarmFeed();
    static void AddFarmMeter(ui::Element& parent, const std::string& caption, std::int32_t value, std::int32_t max,
                             std::string_view style);
    static ElementRef NewFarmMeter(ui::Element& parent, std::string_view style);
    void ResetFarmWindowView();
    void AddToIncoming(const GamePacket& fields);
    void EndIncoming(const GamePacket& fields);
    void StoreVitals(const GamePacket& fields);
    // The first unprotected carried item that releases a resident.
    std::optional<MobileInventory::ItemSlot> ReleaseItem() const;
    bool Manages() const { return farmState && farmState->Manage; }

    MobileApp& app_;
};

}  // namespace quorvel
