#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace quorvel {

// Received packet texts back to back in one buffer, as the receive loop decodes them and the main thread reads
// them, with where each ends and its length in characters (UTF-16 units).
struct PacketBatch {
    // Growing the text or the entries leaves the new elements as they are: the decoder writes them next, so
    // zeroing them first would only cost time.
    template <class T>
    struct Uninitialised : std::allocator<T> {
        using std::allocator<T>::allocator;
        template <class U>
        struct rebind {
            using other = Uninitialised<U>;
        };
        template <class U, class... Args>
        void construct(U* place, Args&&... args) {
            if constexpr (sizeof...(Args) == 0) {
                ::new (static_cast<void*>(place)) U;
            } else {
                ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
            }
        }
    };
    using Text = std::vector<char, Uninitialised<char>>;

    struct Entry {
        std::size_t end;  // where the packet's text ends in `text`
        std::int64_t units;
    };

    Text text;
    std::vector<Entry, Uninitialised<Entry>> entries;
    std::int64_t units = 0;

    // The packet is the text from the previous entry's end to `end`.
    void Add(std::size_t end, std::int64_t packetUnits) {
        entries.push_back({end, packetUnits});
        units += packetUnits;
    }
    void Clear() {
        text.clear();
        entries.clear();
        units = 0;
    }
};

// How many packets, and characters, a batch may hold in all before the hand-over queue is full.
struct PacketRoom {
    std::int64_t packets;
    std::int64_t characters;
};

}  // namespace quorvel
