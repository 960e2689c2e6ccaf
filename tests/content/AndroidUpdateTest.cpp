// The self-update as the app runs it on its first frame, against the stand-in's update feed over loopback TLS on
// the pinned backend host: the check with the page disabled, the prompt, and installation attempts through the
// Android side (the desktop stand-in, which records the installer request, or the test bridge).
#include "content/AndroidUpdate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobilePage.h"
#include "content/UpdateTesting.h"
#include "net/MobileTransport.h"
#include "platform/async/AsyncTesting.h"
#include "platform/core/Files.h"
#include "platform/core/TempDirectory.h"
#include "platform/device/DesktopAndroidBridge.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/FakeAndroidBridge.h"
#include "support/HeadlessApp.h"

namespace quorvel::updatetest {
namespace {

class AndroidUpdateTest : public testing::Test {
protected:
    AndroidUpdateTest() {
        Files::SetDataDirectory(temp.path() / "data");
        InstallAppNetwork(
            TransportSettings{
                .apiHost = "localhost", .extraTrustAnchors = {feed.certificates.rootPem}, .systemTrust = false},
            feed.Authority());
        // The pins and the release trust anchor come from resources, here an overlay in front of the built-in ones.
        fs::create_directories(overlay / "Quorvel/Content");
        TempDirectory::Write(overlay / "Quorvel/ApiTrust.bytes", feed.certificates.intermediatePem);
        TempDirectory::Write(overlay / "Quorvel/Content/android-updater.json", feed.TrustText());
    }
    ~AndroidUpdateTest() override {
        app_.reset();
        InstallAppNetwork(TransportSettings{}, TransportSettings{}.apiHost);
        Files::SetDataDirectory({});
    }

    // Starts the app with this Android side and waits for its update check to end.
    void Start(std::shared_ptr<AndroidBridge> android) {
        app_ = std::make_unique<HeadlessApp>([&](HeadlessRunner& runner) {
            runner.GetDevice().SetAndroidBridge(android);
            runner.GetEngine().GetAssets().Mount(overlay, Assets::MountPosition::Front);
        });
        ASSERT_TRUE(app_->StepUntil([this] { return Overlay() || App().pages->Surface->EnabledSelf(); }));
    }
    MobileApp& App() { return app_->App(); }
    ui::Element* Overlay() { return App().panel->Root().Query({}, "android-update-overlay"); }
    ui::Button& UpdateButton() { return *Overlay()->Query<ui::Button>({}, "primary"); }
    ui::Label& Status() { return *Overlay()->Query<ui::Label>({}, "notice"); }
    std::string StatusShown() {
        App().panel->Update(app_->Runner().GetTime());
        return Status().IsDisplayed() ? Status().Text() : "<hidden>";
    }
    // Taps "Update" and waits for the attempt to end (the button is enabled again). An attempt that goes to the
    // network is still under way after the tap's frame; one that finds the package stored may be over by then.
    void InstallOnce(bool overNetwork = true) {
        app_->Tap(UpdateButton());
        if (overNetwork) {
            EXPECT_FALSE(UpdateButton().EnabledSelf());
            EXPECT_EQ(StatusShown(), "Preparing download…");
        }
        EXPECT_TRUE(app_->StepUntil([this] { return UpdateButton().EnabledSelf(); }));
    }
    std::vector<std::string> UpdateLog() const {
        std::vector<std::string> lines;
        for (const auto& line : log.lines) {
            if (line.text.starts_with("Android update")) lines.push_back(line.text);
        }
        return lines;
    }
    static std::string ReadText(const fs::path& file) {
        return fs::exists(file) ? TempDirectory::Read(file) : "<none>";
    }
    // The test bridge running 120 from the release's signer, storing packages as "update.apk" in the data folder.
    std::shared_ptr<FakeAndroidBridge> Installed120() const {
        auto android = std::make_shared<FakeAndroidBridge>();
        android->installedCode = 120;
        android->installedSigner = Signer;
        android->apkPath = (temp.path() / "data" / "update.apk").string();
        return android;
    }

    TempDirectory temp;
    fs::path overlay = temp.path() / "overlay";
    UpdateFeedServer feed{temp.path() / "feed"};
    asynctest::CapturedLog log{LogLevel::Warning};
    std::unique_ptr<HeadlessApp> app_;
};

TEST_F(AndroidUpdateTest, WithoutANewerReleaseTheSignInPageIsEnabledAgain) {
    feed.Publish(121, 1000);
    auto android = std::make_shared<FakeAndroidBridge>();
    android->installedCode = 121;
    android->installedSigner = Signer;
    Start(android);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(App().pages->Surface->EnabledSelf());
    EXPECT_EQ(feed.Requests(), std::vector<std::string>{"quorvel-mobile-update.json"});
    EXPECT_TRUE(UpdateLog().empty());
}

TEST_F(AndroidUpdateTest, AFailingAndroidSideIsLoggedAndLeavesTheSignInPageEnabled) {
    feed.Publish(121, 1000);
    auto android = std::make_shared<FakeAndroidBridge>();
    android->failing = true;
    Start(android);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(App().pages->Surface->EnabledSelf());
    EXPECT_EQ(UpdateLog(), std::vector<std::string>{"Android update check failed: std::runtime_error"});
    EXPECT_TRUE(feed.Requests().empty());
}

// On the desktop stand-in of the Android side, told it runs 120 from the release's signer: the prompt blocks
// the sign-in page, the package is fetched and checked, and the installer request is recorded (there is no
// package installer on a desktop). A second tap finds the package stored and asks for the installer at once.
TEST_F(AndroidUpdateTest, ARequiredReleaseBlocksThePageAndItsPackageIsHandedToTheInstaller) {
    const auto release = feed.Publish(121, 300000);
    auto android =
        std::make_shared<DesktopAndroidBridge>(DesktopAndroidBridge::InstalledBuild{120, std::string(Signer)});
    Start(android);
    ui::Element* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Parent(), &App().panel->Root()) << "above the page, outside its safe area";
    EXPECT_FALSE(App().pages->Surface->EnabledSelf());
    ui::Element* window = overlay->Query({}, "android-update-window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->HasClass("window"));
    EXPECT_EQ(window->Query<ui::Label>({}, "window-title")->Text(), "An update is available");
    const auto copy = window->QueryAll<ui::Label>({}, "body-copy");
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0]->Text(), "Version 2.1.0");
    EXPECT_FALSE(copy[0]->RichText());
    EXPECT_EQ(copy[1]->Text(), "Install the update to continue.");
    EXPECT_EQ(StatusShown(), "<hidden>");
    EXPECT_EQ(UpdateButton().Text(), "Update");
    EXPECT_TRUE(UpdateButton().Parent()->HasClass("actions"));
    EXPECT_EQ(ReadText(Files::DataDirectory() / "android-update-manifest.json"), feed.Feed());

    feed.ClearRequests();
    InstallOnce();
    EXPECT_EQ(StatusShown(), "Follow Android's instructions to install the update.");
    const fs::path package = temp.path() / "data" / DesktopAndroidBridge::PackageFile;
    EXPECT_EQ(ReadText(package), TempDirectory::Read(feed.PackageFile(release)));
    ASSERT_EQ(android->InstallerRequests().size(), 1u);
    EXPECT_EQ(android->InstallerRequests()[0].versionCode, 121);
    EXPECT_EQ(android->InstallerRequests()[0].package, package);
    EXPECT_EQ(feed.Requests(), std::vector<std::string>{release.Address("")});

    feed.ClearRequests();
    InstallOnce(false);
    EXPECT_EQ(StatusShown(), "Follow Android's instructions to install the update.");
    EXPECT_EQ(android->InstallerRequests().size(), 2u);
    EXPECT_TRUE(feed.Requests().empty()) << "the stored package is used";
    EXPECT_NE(Overlay(), nullptr) << "the prompt never closes";
    EXPECT_TRUE(UpdateLog().empty());
}

TEST_F(AndroidUpdateTest, AFailedAttemptInstallsNothingSaysSoAndCanBeRetried) {
    const auto release = feed.Publish(121, 300000);
    const std::string good = TempDirectory::Read(feed.PackageFile(release));
    std::string bad = good;
    bad[1000] ^= 0x01;
    TempDirectory::Write(feed.PackageFile(release), bad);
    const auto android = Installed120();
    Start(android);
    ASSERT_NE(Overlay(), nullptr);

    InstallOnce();
    EXPECT_EQ(StatusShown(), "Could not install the update. Try again.");
    EXPECT_EQ(UpdateLog(), std::vector<std::string>{"Android update failed: quorvel::InvalidDataError"});
    EXPECT_TRUE(android->installerRequests.empty());
    EXPECT_FALSE(fs::exists(android->apkPath));
    EXPECT_FALSE(fs::exists(android->apkPath + ".part"));

    TempDirectory::Write(feed.PackageFile(release), good);
    InstallOnce();
    EXPECT_EQ(StatusShown(), "Follow Android's instructions to install the update.");
    EXPECT_EQ(android->installerRequests, std::vector<std::int32_t>{121});
    EXPECT_EQ(ReadText(android->apkPath), good);
}

TEST_F(AndroidUpdateTest, AnAttemptEndedByTheAppGoingAwayShowsNothing) {
    const auto release = feed.Publish(121, 300000);
    feed.SetFault(release.Address(""), {.stall = true});
    const auto android = Installed120();
    Start(android);
    ASSERT_NE(Overlay(), nullptr);
    feed.ClearRequests();
    app_->Tap(UpdateButton());
    ASSERT_TRUE(feed.AwaitRequests(1));
    App().lifetime.Cancel();
    // Half a second of frames: the aborted request comes back and the attempt ends, unseen.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    app_->StepUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(StatusShown(), "Preparing download…");
    EXPECT_FALSE(UpdateButton().EnabledSelf());
    EXPECT_TRUE(UpdateLog().empty());
    EXPECT_TRUE(android->installerRequests.empty());
    EXPECT_FALSE(fs::exists(android->apkPath + ".part"));
}

// The download report of a package of 1,000 bytes at 500 and 1,000 bytes, in both languages.
TEST_F(AndroidUpdateTest, ProgressShowsThePercentageOnceThenVerifying) {
    HeadlessApp headless;
    CancellationSource destruction;
    auto status = std::make_shared<ui::Label>();
    AndroidUpdate::Prompt prompt{
        MobileAndroidUpdates::Release{121, "2.1.0", 1000, "", ""}, {}, status, destruction.Token()};
    prompt.ShowProgress(500);
    EXPECT_EQ(status->Text(), "Downloading… 50%");
    status->SetText("");
    prompt.ShowProgress(509);
    EXPECT_EQ(status->Text(), "") << "the percentage shown already";
    prompt.ShowProgress(1000);
    EXPECT_EQ(status->Text(), "Verifying update…");

    MobileLanguage::Select("fr");
    prompt.lastPercent = -1;
    prompt.ShowProgress(500);
    EXPECT_EQ(status->Text(), "Téléchargement… 50 %");
    prompt.ShowProgress(1000);
    EXPECT_EQ(status->Text(), "Vérification de la mise à jour…");

    destruction.Cancel();
    prompt.ShowProgress(420);
    EXPECT_EQ(status->Text(), "Vérification de la mise à jour…") << "ignored once the app is going away";
}

}  // namespace
}  // namespace quorvel::updatetest
