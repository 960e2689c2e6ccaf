// Fuzz target: lines of inventory packets and use questions through one inventory model. After every line the
// store must hold only what the packets may put there: slots 0 to 127 of inventory bags, single items as one,
// stacks of at least one without rarity or upgrade, every stored copy current, the capacity within 0 to 128.
// The first carried item is used whenever no use is pending, so that questions can match it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/AppServices.h"
#include "app/GamePacket.h"
#include "content/MobileInventory.h"
#include "net/GameConnection.h"
#include "platform/core/Preferences.h"

namespace {

using quorvel::MobileInventory;

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const MobileInventory& inventory) {
    for (const auto& [key, item] : inventory.items) {
        Require(key.first == item.Bag && key.second == item.Slot);
        Require(MobileInventory::IsInventoryBag(item.Bag));
        Require(item.Slot >= 0 && item.Slot < MobileInventory::SlotsPerBag);
        if (MobileInventory::IsSingleItemBag(item.Bag)) {
            Require(item.Quantity == 1);
        } else {
            Require(item.Quantity >= 1 && item.Rarity == 0 && item.Upgrade == 0);
        }
        Require(inventory.IsCurrent(item));
    }
    for (const auto& [key, lock] : inventory.locks) Require(MobileInventory::IsInventoryBag(key.first));
    Require(inventory.capacity >= 0 && inventory.capacity <= MobileInventory::MaxCapacity);
    for (const auto& item : inventory.UnprotectedCarriedItems()) Require(inventory.IsAvailableUnprotected(item));
    for (const auto& item : inventory.MinilandItems()) Require(item.Bag == 3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Packet lines are at most a packet long; several make up one input.
    return quorvel::fuzz::Setup(argc, argv, quorvel::GameConnection::MaxPacketBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    // The item names of the use questions read the language from the preferences: a store of the run's own, also
    // when the corpus is replayed without libFuzzer.
    static const bool prepared = [] {
        InstallAppPreferences(std::make_shared<Preferences>(fuzz::ScratchPath("quorvel-inventory-fuzz")));
        return true;
    }();
    (void)prepared;
    std::vector<std::string> sent;
    MobileInventory inventory([&](const std::string& packet) { sent.push_back(packet); }, [] { return 77; },
                              [](const MobileInventory::ItemSlot&) {});
    const std::string_view lines(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= lines.size()) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        const GamePacket fields(lines.substr(start, end - start));
        start = end + 1;
        inventory.HandlePacket(fields);
        Check(inventory);
        if (!inventory.pendingUse) {
            for (const auto& item : inventory.CarriedItems()) {
                inventory.UseItem(item);
                break;
            }
        }
        inventory.ReadUseQuestion(fields, [](std::string, std::string packet, std::function<bool()> canAccept) {
            Require(!packet.empty() && canAccept());
        });
    }
    return 0;
}
