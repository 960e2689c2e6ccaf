#pragma once

namespace quorvel {

// The minimap and the world map with their party pings. Built with the map views; until then there is no state
// to reset.
class MobileMapViews {
public:
    void Reset() {}
    void ClearPartyPingState() {}
};

}  // namespace quorvel
