// Fuzz target: the records that content packs and the built-in resources carry, on arbitrary text: the item
// and quest catalogs, the content bootstrap and the localized text tables. A JSON reader either gives its record
// or throws FormatError; the table reader takes anything.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/MobileLocalizedContent.h"
#include "content/MobileContentAssets.h"
#include "content/MobileContentBootstrap.h"
#include "content/MobileItemCatalog.h"
#include "content/MobileQuestContent.h"
#include "platform/core/Errors.h"

namespace {

template <class Read>
void Refusing(Read&& read) {
    try {
        read();
    } catch (const quorvel::FormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Catalogs are assets of a pack, read whole like the manifest.
    return quorvel::fuzz::Setup(argc, argv, quorvel::MobileContentAssets::MaxManifestBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Refusing([&] { (void)MobileItemCatalog::Read(text); });
    Refusing([&] {
        if (const auto content = MobileQuestContent::Read(text)) {
            for (const auto& quest : content->Quests) (void)quest.RewardIds.size();
        }
    });
    Refusing([&] { (void)MobileContentBootstrap::Parse(text); });
    // Every line with a key gives an entry; no key or value holds a line break.
    for (const auto& [key, value] : MobileLocalizedContent::ReadTable(&text)) {
        if (key.empty() || key.find('\n') != std::string::npos || value.find('\n') != std::string::npos ||
            value.ends_with('\r'))
            std::abort();
    }
    return 0;
}
