#pragma once

// Shared by the fuzz targets of the family, friends, mentorship and community packets: the started app with a
// HUD page where their windows open, and the lines of an input through the window stage of packet routing.

#include <cstdint>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/GamePacket.h"

namespace quorvel::fuzz {

// The app of `name` (see StartApp) with its HUD page attached once.
inline StartedApp& StartSocialApp(std::string_view name) {
    StartedApp& started = StartApp(name);
    static const ElementRef page = AttachHudPage(*started.app);
    return started;
}

// Each line of the input: `before` with the line, then the line routed as a packet, then `after`.
template <class Before, class After>
void RouteLines(MobileApp& app, const std::uint8_t* data, std::size_t size, Before&& before, After&& after) {
    ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view line) {
        before(line);
        app.HandleGameWindowPacket(GamePacket(line));
        after();
    });
}

}  // namespace quorvel::fuzz
