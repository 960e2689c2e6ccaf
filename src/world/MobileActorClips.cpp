/*
 * Turns JSON descriptions of actor animations into clip libraries and caches them by path. Load
 * fetches the text and hands it to Read, along with callbacks for atlas textures and base
 * descriptions. Read settles the base first, then builds atlases, sprites and clips in that order,
 * because sprites name atlases by index and layers name sprites by index. The reading helpers
 * throw FormatError at the first bad value, so no half-read library leaves Read; Load logs that
 * error and gives null.
 */
#include "world/MobileActorClips.h"

#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "content/MobileContentAssets.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace quorvel {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Refuse(const std::string& what) { throw FormatError("Actor sprite library: " + what); }

// The result refers into the object, so the parsed document must outlive it. A value that is not
// an object has no members to find and is refused the same way.
const Json& Member(const Json& object, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) Refuse(where + " has no \"" + key + "\"");
    return *found;
}

std::int64_t Integer(const Json& value, std::int64_t min, std::int64_t max, const std::string& what) {
    if (!value.is_number_integer()) Refuse(what + " is not an integer");
    // Checked while still unsigned, because a value beyond the signed 64-bit range would change
    // when read as signed below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        Refuse(what + " is " + std::to_string(value.get<std::uint64_t>()) + ", outside " + std::to_string(min) + ".." +
               std::to_string(max));
    }
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max) {
        Refuse(what + " is " + std::to_string(number) + ", outside " + std::to_string(min) + ".." + std::to_string(max));
    }
    return number;
}

float Number(const Json& value, float min, float max, const std::string& what) {
    if (!value.is_number()) Refuse(what + " is not a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < min || number > max) Refuse(what + " is out of range");
    return static_cast<float>(number);
}

// A missing flag counts as false, but one of another type, such as 0 or "true", is refused.
bool Flag(const Json& object, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) return false;
    if (!found->is_boolean()) Refuse(where + " \"" + key + "\" is not a boolean");
    return found->get<bool>();
}

// Both bounds are inclusive. The same reference comes back, so a caller can check an array and
// walk it in one expression.
const Json& Array(const Json& value, std::size_t min, std::size_t max, const std::string& what) {
    if (!value.is_array()) Refuse(what + " is not an array");
    if (value.size() < min || value.size() > max) {
        Refuse(what + " holds " + std::to_string(value.size()) + " entries, not " + std::to_string(min) + ".." +
               std::to_string(max));
    }
    return value;
}

std::vector<std::shared_ptr<const ui::Texture>> ReadAtlases(const Json& root, const MobileActorClips::AtlasSource& source) {
    std::vector<std::shared_ptr<const ui::Texture>> atlases;
    const Json& names = Array(Member(root, "Atlases", "the library"), 1, MobileActorClips::MaxAtlases, "\"Atlases\"");
    for (const Json& name : names) {
        if (!name.is_string()) Refuse("an atlas name is not a string");
        const auto& text = name.get_ref<const std::string&>();
        // An empty source function counts as a missing atlas, as does a null texture.
        auto texture = source ? source(text) : nullptr;
        if (!texture) Refuse("atlas \"" + text + "\" is missing");
        if (texture->Width() > MobileActorClips::MaxAtlasSide || texture->Height() > MobileActorClips::MaxAtlasSide) {
            Refuse("atlas \"" + text + "\" is " + std::to_string(texture->Width()) + " x " +
                   std::to_string(texture->Height()) + ", larger than " + std::to_string(MobileActorClips::MaxAtlasSide) +
                   " on a side");
        }
        atlases.push_back(std::move(texture));
    }
    return atlases;
}

// Each sprite shares ownership of its atlas texture, so the atlas list itself may go once this
// returns.
std::vector<std::shared_ptr<const scene::Sprite>> ReadSprites(
    const Json& root, const std::vector<std::shared_ptr<const ui::Texture>>& atlases) {
    std::vector<std::shared_ptr<const scene::Sprite>> sprites;
    const Json& list = Array(Member(root, "Sprites", "the library"), 0, MobileActorClips::MaxSprites, "\"Sprites\"");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string what = "sprite " + std::to_string(i);
        const Json& entry = Array(list[i], 7, 7, what);
        const auto atlas = Integer(entry[0], 0, static_cast<std::int64_t>(atlases.size()) - 1, what + " atlas");
        const ui::Texture& texture = *atlases[static_cast<std::size_t>(atlas)];
        const auto x = Integer(entry[1], 0, texture.Width(), what + " x");
        const auto y = Integer(entry[2], 0, texture.Height(), what + " y");
        // The limit is what remains right of x, so the rectangle stays inside the texture. An x
        // equal to the texture's width passes its own check but leaves 0 here, below the minimum
        // of 1.
        const auto width = Integer(entry[3], 1, texture.Width() - x, what + " width");
        const auto height = Integer(entry[4], 1, texture.Height() - y, what + " height");
        // Rows are counted from the other end: in a texture 256 high, y 16 with height 32 gives a
        // rect starting at 256 - 16 - 32 = 208.
        auto sprite = std::make_shared<scene::Sprite>();
        sprite->texture = atlases[static_cast<std::size_t>(atlas)];
        // Described from the atlas's top-left; sprites count rows from the bottom.
        sprite->rect = {static_cast<float>(x), static_cast<float>(texture.Height() - y - height),
                        static_cast<float>(width), static_cast<float>(height)};
        sprite->pivot = {Number(entry[5], -4, 4, what + " pivot x"), Number(entry[6], -4, 4, what + " pivot y")};
        sprite->pixelsPerUnit = MobileActorClips::PixelsPerUnit;
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

// Fields are told apart by position alone and the last three may be left off from the end: a slot
// can't be given without a hair style. Those left off keep the defaults of MobileActorLayer.
MobileActorLayer ReadLayer(const Json& entry, const std::vector<std::shared_ptr<const scene::Sprite>>& sprites,
                           const std::string& what) {
    const Json& fields = Array(entry, 3, 6, what);
    MobileActorLayer layer;
    // With no sprites the upper bound is -1, so every index is refused before the list is
    // accessed.
    layer.Sprite = sprites[static_cast<std::size_t>(
        Integer(fields[0], 0, static_cast<std::int64_t>(sprites.size()) - 1, what + " sprite"))];
    // Written in pixels.
    layer.Offset = glm::vec2{Number(fields[1], -4096, 4096, what + " x"), Number(fields[2], -4096, 4096, what + " y")} /
                   MobileActorClips::PixelsPerUnit;
    if (fields.size() > 3) layer.HairStyle = static_cast<std::int32_t>(Integer(fields[3], -1, 255, what + " hair style"));
    if (fields.size() > 4) layer.Slot = static_cast<std::int32_t>(Integer(fields[4], 0, 7, what + " slot"));
    if (fields.size() > 5) layer.TintHair = Integer(fields[5], 0, 1, what + " hair tint") == 1;
    return layer;
}

// Frames are stored unrolled: a description with two frames, the first with a Repeat of 3, gives a
// clip of four entries.
MobileActorClip ReadClip(const Json& entry, const std::vector<std::shared_ptr<const scene::Sprite>>& sprites,
                         const std::string& what) {
    if (!entry.is_object()) Refuse(what + " is not an object");
    MobileActorClip clip;
    clip.Animation = static_cast<std::int32_t>(
        Integer(Member(entry, "Animation", what), 0, MobileActorClips::MaxAnimation, what + " animation"));
    clip.Direction = static_cast<std::int32_t>(Integer(Member(entry, "Direction", what), 0, 7, what + " direction"));
    clip.Loop = Flag(entry, "Loop", what);
    clip.ImportedPart = Flag(entry, "ImportedPart", what);
    const Json& frames = Array(Member(entry, "Frames", what), 1, MobileActorClips::MaxFrames, what + " frames");
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::string frameWhat = what + " frame " + std::to_string(f);
        if (!frames[f].is_object()) Refuse(frameWhat + " is not an object");
        MobileActorFrame frame;
        const Json& layers = Array(Member(frames[f], "Layers", frameWhat), 0, MobileActorClips::MaxLayers, frameWhat + " layers");
        for (std::size_t l = 0; l < layers.size(); ++l) {
            frame.Layers.push_back(ReadLayer(layers[l], sprites, frameWhat + " layer " + std::to_string(l)));
        }
        // An absent part order leaves the frame's list empty, just as an empty array does.
        if (const auto order = frames[f].find("PartOrder"); order != frames[f].end()) {
            for (const Json& slot : Array(*order, 0, 16, frameWhat + " part order")) {
                frame.PartOrder.push_back(static_cast<std::uint8_t>(Integer(slot, 0, 255, frameWhat + " part order")));
            }
        }
        std::int64_t repeat = 1;
        if (const auto times = frames[f].find("Repeat"); times != frames[f].end()) {
            repeat = Integer(*times, 1, static_cast<std::int64_t>(MobileActorClips::MaxFrames), frameWhat + " repeat");
        }
        // The limit applies to the unrolled count and is tested before the copies are made. With
        // 10 entries already in the clip, a Repeat of MaxFrames passes its own range check but is
        // refused here.
        if (clip.Frames.size() + static_cast<std::size_t>(repeat) > MobileActorClips::MaxFrames) {
            Refuse(what + " has more than " + std::to_string(MobileActorClips::MaxFrames) + " frames");
        }
        // The copies share their sprites through the layers' pointers; only the frame's lists are
        // duplicated.
        clip.Frames.insert(clip.Frames.end(), static_cast<std::size_t>(repeat), frame);
    }
    return clip;
}

}  // namespace

// A negative direction matches whichever direction a clip has.
bool MobileActorClips::HasAnimation(std::int32_t animation) const { return FindClip(animation, -1) != nullptr; }

// The first match in file order wins, so a later clip with the same animation and direction is
// never returned. The pointer refers into Clips and lasts only as long as the library does.
const MobileActorClip* MobileActorClips::FindClip(std::int32_t animation, std::int32_t direction) const {
    for (const MobileActorClip& clip : Clips) {
        if (clip.Animation == animation && (direction < 0 || clip.Direction == direction)) return &clip;
    }
    return nullptr;
}

static Json Parse(std::string_view json) {
    // Size is tested before parsing, so an oversized text costs no parsing work.
    if (json.size() > MobileActorClips::MaxDescriptionBytes) {
        Refuse("the description is larger than " + std::to_string(MobileActorClips::MaxDescriptionBytes) + " bytes");
    }
    // With exceptions turned off the parser reports bad input as a discarded value, which is then
    // refused like other errors here.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) Refuse("the description is not JSON");
    if (!root.is_object()) Refuse("the description is not an object");
    return root;
}

// Builds the library without touching the cache or the content store itself; outside data comes in
// through the two callbacks. Throws FormatError on bad input, but a library with no clips is a
// valid result here.
std::shared_ptr<const MobileActorClips> MobileActorClips::Read(std::string_view json, const AtlasSource& atlases,
                                                               const BaseSource& bases) {
    Json root = Parse(json);
    if (const auto base = root.find("Base"); base != root.end()) {
        // The base's animations, drawn with this description's sprites when it lists its own.
        if (!base->is_string()) Refuse("\"Base\" is not a string");
        const auto& key = base->get_ref<const std::string&>();
        const auto text = bases ? bases(key) : nullptr;
        if (!text) Refuse("base \"" + key + "\" is missing");
        Json merged = Parse(*text);
        // Only one level of base is followed, which also rules out descriptions that name each
        // other in a circle.
        if (merged.contains("Base")) Refuse("base \"" + key + "\" has a base itself");
        if (root.contains("Sprites")) {
            // The base's layers refer to sprites by index, so a replacement list must match in
            // length: a base with 40 sprites takes exactly 40. A base without a sprite array
            // counts as 0.
            const std::size_t count = merged.contains("Sprites") && merged["Sprites"].is_array() ? merged["Sprites"].size() : 0;
            if (!root["Sprites"].is_array() || root["Sprites"].size() != count) {
                Refuse("the sprites do not replace the " + std::to_string(count) + " of base \"" + key + "\"");
            }
            merged["Sprites"] = root["Sprites"];
            // Sprite entries index their own description's atlases, so the two lists are replaced
            // together. Without atlases of its own the member becomes null, which ReadAtlases
            // refuses instead of falling back to the base's images.
            merged["Atlases"] = root.contains("Atlases") ? root["Atlases"] : Json();
        }
        // From here on the base's data is used, so clips or an idle animation written next to
        // "Base" have no effect. The key refers into the old root, so this must come after its
        // last use.
        root = std::move(merged);
    }
    auto library = std::make_shared<MobileActorClips>();
    library->IdleAnimation =
        static_cast<std::int32_t>(Integer(Member(root, "IdleAnimation", "the library"), 0, MaxAnimation, "\"IdleAnimation\""));
    // The atlas list is a temporary that ends with this statement; the textures live on through
    // the sprites.
    const auto sprites = ReadSprites(root, ReadAtlases(root, atlases));
    const Json& clips = Array(Member(root, "Clips", "the library"), 0, MaxClips, "\"Clips\"");
    for (std::size_t i = 0; i < clips.size(); ++i) library->Clips.push_back(ReadClip(clips[i], sprites, "clip " + std::to_string(i)));
    return library;
}

}  // namespace quorvel

namespace quorvel {

// Gives null when the text is missing, is refused by Read or holds no clips. Callers share one
// library per path and keep theirs alive through the pointer, even after the cache has been
// cleared.
std::shared_ptr<const MobileActorClips> MobileActorClips::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<const MobileActorClips>, std::less<>> cache;
    static std::pair<std::int32_t, std::int32_t> content{-1, -1};
    const std::pair now{MobileContentAssets::Revision(), MobileContentAssets::Environments()};
    // A change in either number drops every entry, failed ones included, so that paths are read
    // again from the new content.
    if (now != content) {
        cache.clear();
        content = now;
    }
    // The transparent comparator allows the lookup without building a string. A stored null is
    // returned as well, and the path is not tried again.
    if (const auto found = cache.find(path); found != cache.end()) return found->second;
    std::shared_ptr<const MobileActorClips> library;
    if (const auto text = MobileContentAssets::Load(path, AssetType::Text)) {
        try {
            // Atlas names and base keys are taken relative to the actors folder, while the path
            // given to Load is used as it stands.
            library = Read(
                *text,
                [](std::string_view name) {
                    return MobileContentAssets::LoadTexture(std::string("Quorvel/Actors/") + std::string(name));
                },
                [](std::string_view key) {
                    return MobileContentAssets::Load(std::string("Quorvel/Actors/") + std::string(key), AssetType::Text);
                });
            if (library->Clips.empty()) library = nullptr;
        } catch (const FormatError& failure) {
            Log::Warning(std::string(path), failure);
        }
    }
    // Failures are stored too, so a broken description is parsed and logged once per content
    // state, not on each request.
    cache.emplace(std::string(path), library);
    return library;
}

}  // namespace quorvel
