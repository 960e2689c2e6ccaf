/*
 * Feeds manifests to MobileContentCatalog::Read and checks which rule refuses each one, and which
 * packs a language gets from an accepted one. The cases start from one well-formed payload, change
 * it in place, and go to Read as serialized JSON text, so parsing is exercised as well as the
 * rules. Outcome turns the result into a string, which lets a single table cover acceptance, the
 * refusal texts and badly shaped records. A few cases hold two faults at once to pin the order in
 * which the rules apply.
 */
#include "content/MobileContentCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"

namespace quorvel {
namespace {

using Json = nlohmann::json;

// The last value is requiresPacks. It is off here, and Outcome turns it on for the cases that need
// it.
const MobileContentCatalog::Target Target{"Linux", "test-engine-1", false};
// Every pack shares this hash of 64 lower-case digits, so the valid payload also shows that two
// packs may carry the same hash.
const std::string Hash(64, 'a');

// An empty locale marks a shared pack. Leaving out the dependencies still writes an empty array,
// which matters because a missing or null list is refused.
Json Pack(std::string file, std::string locale, std::vector<std::string> assets,
          std::vector<std::string> dependencies = {}) {
    return {{"File", file},   {"Locale", locale},       {"Hash", Hash},
            {"Bytes", 10},    {"Assets", assets},       {"Dependencies", dependencies}};
}

// The table addresses packs by position: 0 is shared, 1 is fr and 2 is en, so reordering them
// would change what the cases test. The key quorvel/maps/12 is in both shared and fr on purpose: a
// language pack may repeat a shared key.
Json ValidPayload() {
    return {{"Format", 1},
            {"Platform", "Linux"},
            {"EngineVersion", "test-engine-1"},
            {"Generation", 4},
            {"Bundles",
             {Pack("shared.bundle", "",
                   {"quorvel/actors/gear-0-0-body", "quorvel/actors/morph-2-0", "quorvel/audio/sndinfo",
                    "quorvel/maps/12"}),
              Pack("fr.bundle", "fr", {"quorvel/texts/greeting", "quorvel/maps/12"}, {"shared.bundle"}),
              Pack("en.bundle", "en", {"quorvel/texts/greeting"}, {"shared.bundle"})}}};
}

// The outcome of reading: "valid", the rule's text, or "format" for a record of the wrong shape.
std::string Outcome(const Json& payload, bool requiresPacks = false) {
    // Works on a copy, so the flag set for one case cannot carry over to the next.
    auto target = Target;
    target.requiresPacks = requiresPacks;
    try {
        MobileContentCatalog::Read(payload.dump(), target);
        return "valid";
    } catch (const InvalidDataError& failure) {
        // Returns the exact text, so a case fails if the manifest is refused by a different rule
        // than the expected one.
        return failure.what();
    } catch (const FormatError&) {
        // Reached when a field holds a value its type cannot take, such as the text "10" for
        // Bytes. An exception of another type is not caught here and fails the test.
        return "format";
    }
}

TEST(MobileContentCatalogTest, AppliesEveryManifestRuleWithItsText) {
    const std::string incompatible(MobileContentCatalog::IncompatibleMessage);
    const std::string invalidPack(MobileContentCatalog::InvalidPackMessage);
    const std::string invalidAsset(MobileContentCatalog::InvalidAssetMessage);
    const std::string invalidDependency(MobileContentCatalog::InvalidDependencyMessage);
    const std::string missingRequired(MobileContentCatalog::MissingRequiredMessage);
    // The explicit reference return is needed: with a plain deduced type the lambda would return a
    // copy, and the edits would leave the payload unchanged.
    auto bundle = [](Json& p, int i) -> Json& { return p["Bundles"][i]; };

    struct Case {
        std::string name;
        std::function<void(Json&)> change;
        std::string expected;
        bool requiresPacks = false;
    };
    // A row without a fourth value runs with requiresPacks off. The first row turns it on to prove
    // that the unchanged payload holds every required asset, so the later missing-asset rows fail
    // only through their own edit.
    const Case cases[] = {
        {"valid as published", [](Json&) {}, "valid", true},
        {"null manifest", [](Json& p) { p = nullptr; }, incompatible},
        {"format 2", [](Json& p) { p["Format"] = 2; }, incompatible},
        {"format missing", [](Json& p) { p.erase("Format"); }, incompatible},
        {"other engine version", [](Json& p) { p["EngineVersion"] = "test-engine-1 "; }, incompatible},
        {"other platform", [](Json& p) { p["Platform"] = "Android"; }, incompatible},
        {"generation 0", [](Json& p) { p["Generation"] = 0; }, incompatible},
        {"negative generation", [](Json& p) { p["Generation"] = -3; }, incompatible},
        {"no packs", [](Json& p) { p.erase("Bundles"); }, incompatible},
        {"empty pack list", [](Json& p) { p["Bundles"] = Json::array(); }, incompatible},
        {"null pack", [&](Json& p) { bundle(p, 1) = nullptr; }, invalidPack},
        {"empty name", [&](Json& p) { bundle(p, 1)["File"] = ""; }, invalidPack},
        {"missing name", [&](Json& p) { bundle(p, 1).erase("File"); }, invalidPack},
        {"name with a folder", [&](Json& p) { bundle(p, 1)["File"] = "packs/fr.bundle"; }, invalidPack},
        {"other suffix", [&](Json& p) { bundle(p, 1)["File"] = "fr.zip"; }, invalidPack},
        {"suffix in another case", [&](Json& p) { bundle(p, 1)["File"] = "fr.Bundle"; }, invalidPack},
        {"duplicate name", [&](Json& p) { bundle(p, 2)["File"] = "fr.bundle"; }, invalidPack},
        {"unknown locale", [&](Json& p) { bundle(p, 1)["Locale"] = "de"; }, invalidPack},
        {"upper-case locale", [&](Json& p) { bundle(p, 1)["Locale"] = "FR"; }, invalidPack},
        {"missing locale", [&](Json& p) { bundle(p, 1).erase("Locale"); }, invalidPack},
        {"zero bytes", [&](Json& p) { bundle(p, 0)["Bytes"] = 0; }, invalidPack},
        {"upper-case hash", [&](Json& p) { bundle(p, 0)["Hash"] = std::string(64, 'A'); }, invalidPack},
        {"short hash", [&](Json& p) { bundle(p, 0)["Hash"] = std::string(63, 'a'); }, invalidPack},
        {"missing dependencies", [&](Json& p) { bundle(p, 0).erase("Dependencies"); }, invalidPack},
        {"null dependencies", [&](Json& p) { bundle(p, 0)["Dependencies"] = nullptr; }, invalidPack},
        {"missing assets", [&](Json& p) { bundle(p, 2).erase("Assets"); }, invalidPack},
        {"empty asset list", [&](Json& p) { bundle(p, 2)["Assets"] = Json::array(); }, "valid"},
        {"empty asset", [&](Json& p) { bundle(p, 1)["Assets"].push_back(""); }, invalidAsset},
        {"null asset", [&](Json& p) { bundle(p, 1)["Assets"].push_back(nullptr); }, invalidAsset},
        {"asset outside quorvel/", [&](Json& p) { bundle(p, 1)["Assets"].push_back("Quorvel/maps/1"); },
         invalidAsset},
        {"two shared packs with one key",
         [](Json& p) { p["Bundles"].push_back(Pack("more.bundle", "", {"quorvel/audio/sndinfo"})); }, invalidAsset},
        {"one key twice in a pack", [&](Json& p) { bundle(p, 2)["Assets"].push_back("quorvel/texts/greeting"); },
         invalidAsset},
        {"a key in two languages", [&](Json& p) { bundle(p, 2)["Assets"].push_back("quorvel/maps/12"); }, "valid"},
        {"depends on the other language", [&](Json& p) { bundle(p, 1)["Dependencies"].push_back("en.bundle"); },
         invalidDependency},
        {"depends on itself", [&](Json& p) { bundle(p, 1)["Dependencies"].push_back("fr.bundle"); },
         invalidDependency},
        {"depends on an unknown pack", [&](Json& p) { bundle(p, 1)["Dependencies"].push_back("de.bundle"); },
         invalidDependency},
        {"null dependency", [&](Json& p) { bundle(p, 1)["Dependencies"].push_back(nullptr); }, invalidDependency},
        {"shared depends on a language", [&](Json& p) { bundle(p, 0)["Dependencies"].push_back("fr.bundle"); },
         invalidDependency},
        {"shared depends on shared",
         [&](Json& p) {
             // The new pack lands at position 3, behind the pack that depends on it, so a
             // dependency may name a pack listed later.
             p["Bundles"].push_back(Pack("base.bundle", "", {"quorvel/base"}));
             bundle(p, 0)["Dependencies"].push_back("base.bundle");
         },
         "valid"},
        {"required sound table missing",
         [&](Json& p) { bundle(p, 0)["Assets"] = {"quorvel/actors/gear-0-0-body", "quorvel/actors/morph-2-0"}; },
         missingRequired, true},
        {"required asset only in a language pack",
         [&](Json& p) {
             // Replaces the whole shared list, which drops morph-2-0. The next line adds it to fr
             // only, and that does not satisfy the requirement.
             bundle(p, 0)["Assets"] = {"quorvel/actors/gear-0-0-body", "quorvel/audio/sndinfo"};
             bundle(p, 1)["Assets"].push_back("quorvel/actors/morph-2-0");
         },
         missingRequired, true},
        {"nothing required without RequiresPacks", [&](Json& p) { bundle(p, 0)["Assets"] = Json::array(); },
         "valid"},
        {"pack rules before dependencies",
         [&](Json& p) {
             // The dependency fault sits in pack 0 and the size fault in pack 2. Getting the pack
             // text shows that all packs are checked before dependencies are resolved.
             bundle(p, 0)["Dependencies"].push_back("nowhere.bundle");
             bundle(p, 2)["Bytes"] = 0;
         },
         invalidPack},
        {"packs in order: an asset before a later pack",
         [&](Json& p) {
             // Here the earlier pack has the bad asset and the later one the bad size. Getting the
             // asset text shows that a pack's assets are checked before the next pack is looked
             // at.
             bundle(p, 0)["Assets"].push_back("");
             bundle(p, 2)["Bytes"] = 0;
         },
         invalidAsset},
        {"size as text", [&](Json& p) { bundle(p, 0)["Bytes"] = "10"; }, "format"},
        {"generation beyond 64 bits", [](Json& p) { p["Generation"] = 18446744073709551615ull; }, "format"},
    };
    for (const auto& c : cases) {
        // Built anew for each row, since the change edits it in place.
        Json payload = ValidPayload();
        c.change(payload);
        // A mismatch does not stop the loop, so one run reports every failing row by name.
        EXPECT_EQ(Outcome(payload, c.requiresPacks), c.expected) << c.name;
    }
}

TEST(MobileContentCatalogTest, ActivePacksAreTheSharedOnesAndThoseOfTheLanguageInOrder) {
    const auto catalog = MobileContentCatalog::Read(ValidPayload().dump(), Target);
    std::vector<std::string> french;
    for (const auto* bundle : catalog.ActiveBundles("fr")) french.push_back(*bundle->file);
    // The en pack is left out, and the shared pack comes before the language pack.
    EXPECT_EQ(french, (std::vector<std::string>{"shared.bundle", "fr.bundle"}));
    EXPECT_EQ(catalog.generation, 4);
    // A language without a pack is no error here: only shared.bundle remains. Read, by contrast,
    // refuses a pack whose own locale is "de".
    EXPECT_EQ(catalog.ActiveBundles("de").size(), 1u);
}

}  // namespace
}  // namespace quorvel
