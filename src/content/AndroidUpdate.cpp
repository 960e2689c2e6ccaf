/*
 * Checks for a newer Android release at startup or whenever asked, and holds the page behind an
 * overlay until it is installed. RequireAndroidUpdate disables the page and runs the check,
 * ShowAndroidUpdate builds the overlay, and its button spawns Install, which downloads the package
 * and opens the installer. A shared Prompt carries the release, the weak element references and
 * the cancellation token between these steps.
 */
#include "content/AndroidUpdate.h"

#include <boost/asio/awaitable.hpp>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "platform/async/Spawn.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {

// The label may be gone with its overlay, in which case the message is dropped. It starts hidden,
// so the first message also makes it visible.
void AndroidUpdate::Prompt::SetStatus(std::string_view english, std::string_view french) {
    const auto label = status.lock();
    if (!label) return;
    label->SetText(MobileLanguage::Text(english, french));
    label->SetDisplayed(true);
}

void AndroidUpdate::Prompt::ShowProgress(std::uint64_t transferred) {
    if (destruction.IsCancellationRequested()) return;
    // Multiplying before dividing keeps the whole percent: 30 of 120 bytes gives 3000 / 120 = 25,
    // where dividing first would give 0.
    const auto percent = static_cast<std::int32_t>(transferred * 100 / static_cast<std::uint64_t>(release.bytes));
    // Many progress calls fall within the same percent, so the label is rewritten just when the
    // number changes.
    if (percent == lastPercent) return;
    lastPercent = percent;
    // All bytes have arrived but Download hasn't returned yet, so the text moves on from the
    // percentage.
    if (percent == 100) {
        SetStatus("Verifying update…", "Vérification de la mise à jour…");
    } else {
        SetStatus(Text::Format("Downloading… {0}%", percent), Text::Format("Téléchargement… {0} %", percent));
    }
}

// Built anew for the check and for each install; what passes from one to the other is the release
// kept in the prompt.
MobileAndroidUpdates AndroidUpdate::Updates() const {
    Engine& engine = app_.GetEngine();
    return MobileAndroidUpdates(engine.GetAssets(), AppTransport(), engine.GetDevice().Android(),
                                MobileAndroidUpdates::DownloadRootOf(AppBackendAuthority()));
}

// Gives true when the overlay is up, and the page then stays disabled beneath it. A failed check
// is logged and gives false, so an unreachable server doesn't lock the player out.
Task<bool> AndroidUpdate::RequireAndroidUpdate() {
    const ElementRef surface = app_.pages ? app_.pages->Surface : nullptr;
    if (surface) surface->SetEnabled(false);
    // Read before any wait: once it is set the app may be gone, and nothing of it is touched.
    const CancellationToken destruction = app_.lifetime.Token();
    bool blocking = false;
    try {
        const MobileAndroidUpdates updates = Updates();
        const auto installed = updates.Installed();
        const auto release = co_await updates.Check(installed.versionCode, installed.signer, destruction);
        // Leaves without enabling the surface again, since after cancellation neither the app nor
        // its page may be used.
        if (destruction.IsCancellationRequested()) co_return false;
        if (release && !app_.leaving) {
            ShowAndroidUpdate(*release);
            blocking = true;
        }
    } catch (const std::exception& failure) {
        if (destruction.IsCancellationRequested()) co_return false;
        if (!app_.leaving) Log::Warning("Android update check failed: " + Log::TypeName(failure));
    }
    if (!blocking && surface) surface->SetEnabled(true);
    co_return blocking;
}

void AndroidUpdate::ShowAndroidUpdate(const MobileAndroidUpdates::Release& release) {
    auto overlay = MobileUi::Element("android-update-overlay");
    const auto body =
        MobileUi::Window(*overlay, MobileLanguage::Text("An update is available", "Une mise à jour est disponible"),
                         "android-update-window");
    auto version = MobileUi::Text("Version " + release.version, "body-copy");
    // The version text comes from the release data and is shown literally, not as markup.
    version->SetRichText(false);
    body->Add(std::move(version));
    body->Add(MobileUi::Text(
        MobileLanguage::Text("Install the update to continue.", "Installez la mise à jour pour continuer."),
        "body-copy"));
    auto status = MobileUi::Text("", "notice");
    status->SetDisplayed(false);
    body->Add(status);
    auto actions = MobileUi::Element("actions");
    actions->Style().SetJustifyContent(ui::Justify::FlexEnd);
    body->Add(actions);

    auto prompt = std::make_shared<Prompt>();
    prompt->release = release;
    prompt->status = status;
    prompt->destruction = app_.lifetime.Token();
    // The button keeps the prompt, the prompt only looks at the button: the overlay owns its elements alone.
    auto update = MobileUi::Action(
        MobileLanguage::Text("Update", "Mettre à jour"),
        [this, prompt] { Spawn(app_.GetEngine().GetMainLoop(), Install(prompt), "AndroidUpdate::Install"); },
        "primary");
    prompt->update = update;
    actions->Add(std::move(update));
    app_.pages->AddFullscreenOverlay(std::move(overlay));
}

// Takes the prompt by value, so the coroutine keeps it alive across its waits even if the button
// that started it is destroyed.
Task<void> AndroidUpdate::Install(std::shared_ptr<Prompt> prompt) const {
    const CancellationToken destruction = prompt->destruction;
    const auto setEnabled = [&prompt](bool enabled) {
        if (const auto button = prompt->update.lock()) button->SetEnabled(enabled);
    };
    // Reset for each attempt. After a failure at 40 percent, a retry reporting 40 first would
    // otherwise match the old value and leave the label unchanged.
    prompt->lastPercent = -1;
    // Stops a second tap from starting another download to the same destination.
    setEnabled(false);
    prompt->SetStatus("Preparing download…", "Préparation du téléchargement…");
    try {
        const MobileAndroidUpdates updates = Updates();
        const std::filesystem::path destination = updates.Destination();
        // Named, not a temporary of the co_await: the compiler mishandles such temporaries' destruction.
        std::function<void(std::uint64_t)> progress = [prompt](std::uint64_t transferred) {
            prompt->ShowProgress(transferred);
        };
        co_await updates.Download(prompt->release, destination, std::move(progress), destruction);
        // Cancellation may arrive just as the download ends; throwing here keeps the installer
        // from opening, and the handler below then stays silent.
        destruction.ThrowIfCancelled();
        updates.OpenInstaller(prompt->release.versionCode);
        prompt->SetStatus("Follow Android's instructions to install the update.",
                          "Suivez les instructions d'Android pour installer la mise à jour.");
    } catch (const std::exception& failure) {
        if (!destruction.IsCancellationRequested()) {
            Log::Warning("Android update failed: " + Log::TypeName(failure));
            prompt->SetStatus("Could not install the update. Try again.",
                              "Impossible d'installer la mise à jour. Réessayez.");
        }
    }
    // Enabled after a success too: the package is stored, so a second tap reopens the installer at once.
    if (!destruction.IsCancellationRequested()) setEnabled(true);
}

}  // namespace quorvel
