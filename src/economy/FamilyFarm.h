#pragma once

#include <cstdint>
#include <map>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The family farm on the family miniland: residents, gauges and breeding clocks.
class FamilyFarm {
public:
    explicit FamilyFarm(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, std::int32_t> farmResidentVitals;
    std::map<std::int32_t, ElementRef> farmSceneGauges;
    std::map<std::int32_t, double> farmBreedingClocks;
    ElementRef farmWindow;

    void BuildFarmSceneVitals(const ElementRef& page) {}
    void CloseFamilyFarmWindow(bool informServer);
    void HandleFarmPacket(const GamePacket& fields) {}
    void UpdateFamilyFarm(double now) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
