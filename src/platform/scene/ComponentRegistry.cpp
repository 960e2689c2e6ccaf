/*
 * Keeps component factories in a list searched by type name; registering a known type swaps its
 * factory in place, so a type has at most one entry.
 */
#include "platform/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

namespace quorvel::scene {

ComponentRegistry& ComponentRegistry::Shared() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(std::string type, Factory factory) {
    for (Entry& entry : entries_) {
        if (entry.type == type) {
            entry.factory = std::move(factory);
            return;
        }
    }
    entries_.push_back({std::move(type), std::move(factory)});
}

// The result points into entries_, so a later Register may invalidate it.
const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view type) const {
    for (const Entry& entry : entries_) {
        if (entry.type == type) return &entry.factory;
    }
    return nullptr;
}

}  // namespace quorvel::scene
