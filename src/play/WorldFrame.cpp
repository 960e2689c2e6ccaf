/*
 * Gives the world's features their turn each frame, draws the overlays in a later pass, and
 * supplies the HUD page at every map entry. ShowHud chooses between BuildHud, which makes a page
 * and remembers its children, and ResetHud, which shows that page again and has each feature drop
 * or refresh its part; then it applies the state both paths share. A part added in BuildHud that
 * holds per-map content therefore needs a counterpart in ResetHud. The joystick callbacks made
 * here write into Movement, whose joystickPointer tells who holds the stick.
 */
#include "play/WorldFrame.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "app/Settings.h"
#include "combat/Buffs.h"
#include "combat/Companions.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/Quicklist.h"
#include "combat/Skills.h"
#include "economy/FamilyFarm.h"
#include "economy/GroundItems.h"
#include "economy/Guri.h"
#include "economy/Miniland.h"
#include "economy/ShopSigns.h"
#include "group/Arena.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "group/Timespaces.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "play/Journeys.h"
#include "play/JoystickActions.h"
#include "play/MobileMapViews.h"
#include "play/Movement.h"
#include "play/QuestLog.h"
#include "play/SceneOverlay.h"
#include "play/StatusHud.h"
#include "play/StoryScenes.h"
#include "play/TargetHud.h"
#include "play/WorldInput.h"
#include "social/Chat.h"
#include "social/Speech.h"
#include "world/MobileDamageNumbers.h"
#include "world/MobileWorld.h"
#include "world/MobileWorldAudio.h"

namespace quorvel {

namespace {

// An element of the HUD that lets touches pass through to what lies below.
ElementRef PassThrough(std::string_view classes) {
    ElementRef element = MobileUi::Element(classes);
    // Only the element itself is skipped, not its children: the joystick inside such a group still
    // gets its presses, while the gaps around it leave them to the touch layer below.
    element->SetPickingMode(ui::PickingMode::Ignore);
    return element;
}

}  // namespace

void WorldFrame::UpdateWorld(double now) {
    MobileApp& app = app_;
    // The next pulse counts from this frame, not from the missed due time, so a long stall yields
    // one pulse instead of a burst. With enteredAt 100 and nextPulse 160, a frame at 160.4 sends
    // "pulse 60" (the fraction is cut) and sets 220.4.
    if (now >= nextPulse) {
        nextPulse = now + PulseSeconds;
        app.SendGame(Text::Format("pulse {0}", static_cast<std::int64_t>(now - enteredAt)));
    }
    app.notices->Update(now);
    app.quicklist->UpdateQuicklistEditing(now);
    app.worldAudio->Update(now, app.movement->stepEndsAt);
    // A true result ends the frame here: movement, combat and the HUD clocks below stand still,
    // while the pulse, notices, quicklist editing and audio above keep running.
    if (app.storyScenes->UpdateStoryScene(now)) return;

    app.timespaces->UpdateTimespaceClocks(now);
    app.guri->UpdateGuriActions(now);
    app.raids->UpdateRaidHud(now);
    app.familyFarm->UpdateFamilyFarm(now);
    app.arena->UpdateArenaHud(now);

    app.movement->UpdateMovement(now, app.GetEngine().GetTime().UnscaledTime());
    app.movement->UpdatePortalArrival();
    app.movement->UpdateWorldInteraction(now);
    app.journeys->UpdateWorldJourney(now);

    app.skills->UpdateAttackApproach(now);
    app.groundItems->UpdateGroundItems(now);
    app.joystickActions->UpdateJoystickActions(now);
    app.companions->UpdateCompanionControl(now);

    // Has to precede UpdatePlayerRest, so that a held stick or a cast counts in this very frame.
    // The keyboard holds the stick as the largest int32, so walking keys pass the `>= 0` test just
    // as a finger does.
    if (app.movement->joystickPointer >= 0 || app.skills->CastingAttack(now)) app.world->WakePlayer(now);
    app.movement->UpdatePlayerRest(now);
    // Placed after movement and journeys, so the views get this frame's map id and cell rather
    // than the previous frame's.
    if (app.mapViews) {
        app.mapViews->SetPlayer(app.journeys->worldMapId, app.movement->predictedCell);
        app.mapViews->SetPlayerDirection(app.world->PlayerDirection());
    }
    app.hotbar->RefreshCombat(now);
    app.targetHud->ClearCloakedTarget();
}

void WorldFrame::DrawWorldHud(double now) {
    MobileApp& app = app_;
    app.groundItems->DrawGroundItems(now);
    // BuildHud makes these on demand, so there may be none before the first HUD page.
    if (app.damageNumbers) app.damageNumbers->Update(now);
    app.targetHud->UpdateTargetHud(now);
    app.hudLayers->UpdateWorldNameplates();
    app.speech->UpdateWorldSpeech(now);
    app.hudLayers->UpdateActorIcons(now);
    app.sceneOverlay->UpdateSceneOverlay(now);
    app.shopSigns->UpdateShopBanners();
}

void WorldFrame::ShowHud(bool firstMap) {
    MobileApp& app = app_;
    app.skills->nextAttack = 0;
    // A miniland brings HUD elements of its own, so entering or leaving one builds the page anew.
    const bool ownHud = app.miniland->InMiniland() || app.miniland->minilandBar ||
                        app.journeys->worldMapId == MobileWorld::FamilyMinilandMap || app.familyFarm->farmSceneLayer;
    // builtOwnHud_ describes the page at hand, ownHud the map being entered; either one forces a
    // rebuild. Going from a plain map to a miniland and on to two plain maps builds three times:
    // the third map still finds the miniland's page, and only the fourth takes the reset.
    if (ownHud || builtOwnHud_ || !hudPage_) {
        BuildHud(firstMap);
        builtOwnHud_ = ownHud;
        // The page was fitted before its children were there; showing a kept page again fits it itself.
        app.pages->RefreshSafeArea();
    } else {
        ResetHud(firstMap);
    }

    MobileMapViews& views = app.MapViews();
    views.SetPlayer(app.journeys->worldMapId, app.movement->playerCell);
    views.SetPlayerDirection(app.world->PlayerDirection());
    // A rebuilt page has a new hotbar object that knows nothing of the current bank, so the bank
    // and the shortcut visibility are applied after either path.
    app.hotbar->hotbar->SetBank(app.quicklist->bank);
    app.hotbar->ApplyShortcutVisibility();
    app.movement->ResetJoystickForMap(app.worldLoaded);
    // Written on both outcomes, because a kept page would otherwise go on showing the message of
    // an earlier map that failed to load.
    target->SetText(app.worldLoaded ? ""
                                    : Text::Format("Map {0} is unavailable in this build.", app.journeys->worldMapId));
    app.hotbar->RefreshCombat(app.Now());
}

void WorldFrame::BuildHud(bool firstMap) {
    MobileApp& app = app_;
    ui::Element& surface = app.pages->Show(false);
    surface.AddClass("hud");
    // Shared ownership keeps the page alive for ResetHud after another page has been shown.
    hudPage_ = surface.Shared();
    const ElementRef& page = hudPage_;
    app.AttachGameMenu(page);

    // Goes in ahead of the HUD parts so that it lies beneath them. Binding also ends a gesture
    // still under way on the previous page's layer.
    ElementRef touch = MobileUi::Element("world-tap");
    app.worldInput->BindWorldInput(touch);
    page->Add(touch);

    app.sceneOverlay->BuildSceneOverlay(page);
    app.groundItems->BuildGroundItems(page);
    // One object serves all pages: a rebuild only attaches it to the new one.
    if (!app.damageNumbers) app.damageNumbers = std::make_unique<MobileDamageNumbers>(*app.world);
    app.damageNumbers->Attach(page);
    app.shopSigns->BuildShopBanners(page);
    app.targetHud->BuildTargetHud(page);

    ElementRef header = PassThrough("hud-header");
    ElementRef left = PassThrough("hud-left");
    // A builder may return null, and the column then simply goes without that part.
    if (ElementRef status = app.statusHud->CreateStatusHud(firstMap)) left->Add(status);
    app.targetHud->RegisterLocalTarget();
    app.hudLayers->BuildWorldNameplates(page);
    app.speech->BuildWorldSpeech(page);
    app.hudLayers->BuildActorIcons(page);
    app.buffs->BuildBuffHud(left);
    if (ElementRef party = app.party->BuildPartyHud()) left->Add(party);
    header->Add(left);
    page->Add(header);

    MobileMapViews& views = app.MapViews();
    views.UseNewWorldMap = app.settings->ReadOption("new-world-map", true);
    views.Attach(page);

    app.timespaces->BuildTimespaceHud(page);
    app.guri->BuildGuriActions(page);
    app.raids->BuildRaidHud(page);
    app.miniland->BuildMinilandHud(page);
    app.familyFarm->BuildFarmSceneVitals(page);
    app.arena->BuildArenaHud(page);

    target = MobileUi::Text("", "status-center");
    // Without this the centre text would swallow taps meant for the world.
    target->SetPickingMode(ui::PickingMode::Ignore);
    page->Add(target);

    ElementRef controls = PassThrough("hud-controls");
    ElementRef group = PassThrough("joystick-group");
    group->Add(BuildJoystick());
    app.joystickActions->BuildJoystickActions(group);
    controls->Add(group);
    if (ElementRef chat = app.chat->BuildChatHud()) controls->Add(chat);
    app.hotbar->hotbar =
        std::make_shared<MobileHotbar>([&app](std::int32_t slot) { app.quicklist->UseSkillShortcut(slot); },
                                       [&app](std::int32_t direction) { app.quicklist->ChangeSkillBank(direction); },
                                       [&app] { app.ToggleGameMenu(); });
    controls->Add(app.hotbar->hotbar->Root());
    page->Add(controls);

    app.notices->Attach(page, app.mapViews.get());
    app.questLog->BuildQuestTracker();

    // What was opened over the HUD while it was built (a notice's or a raid's dialog) is not part of it.
    hudChildren_.clear();
    for (const ElementRef& child : page->Children()) {
        // The menu overlay stays out of the list because ResetHud attaches the menu itself.
        if (!child->HasClass("game-menu-overlay")) hudChildren_.push_back(child);
    }
}

// Needs an earlier BuildHud, which ShowHud ensures by testing hudPage_; that is why the page and
// app.damageNumbers are used here without a test.
void WorldFrame::ResetHud(bool firstMap) {
    MobileApp& app = app_;
    app.pages->ShowAgain(hudPage_, hudChildren_);
    app.AttachGameMenu(hudPage_);
    // Only the gesture is reset. Binding again would register a second set of handlers on the kept
    // layer, and one tap would then act twice.
    app.worldInput->ResetWorldInput();

    app.sceneOverlay->ClearSceneOverlay();
    app.groundItems->ClearMapGroundItems();
    app.damageNumbers->Clear();
    app.shopSigns->ClearShopBanners();
    // The session has to start before the refresh, so that the refresh draws the new session's
    // values.
    if (firstMap) app.statusHud->StartStatusSession();
    app.statusHud->RefreshStatusHud();
    app.targetHud->RegisterLocalTarget();
    app.hudLayers->ClearMapNameplates();
    app.speech->ClearWorldSpeech();
    app.hudLayers->ClearActorIcons();
    app.buffs->DrawBuffStrip();
    app.buffs->DrawBonusStrip();
    app.party->RefreshPartyRoster();

    MobileMapViews& views = app.MapViews();
    // Read anew at each map entry, so a setting changed meanwhile takes effect before
    // ShowOnNewMap.
    views.UseNewWorldMap = app.settings->ReadOption("new-world-map", true);
    views.ShowOnNewMap();

    app.timespaces->RestartTimespaceHud();
    app.guri->UpdateGuriPrompt(app.Now());
    app.raids->RefreshRaidHudForMap();
    // UpdateWorld makes this call too, but not while a story scene runs, so the kept page is
    // brought up to date here.
    app.arena->UpdateArenaHud(app.Now());
    app.joystickActions->ResetJoystickActions();
    // Passes the flag as it stands, so a chat left open on the last map is open on this one.
    app.chat->SetChatOpen(app.chat->chatOpen);
    app.notices->Reattach(hudPage_);
    app.questLog->RefreshQuestTracker();
}

ElementRef WorldFrame::BuildJoystick() {
    MobileApp& app = app_;
    Movement& movement = *app.movement;
    ElementRef joystick = MobileUi::Element("joystick");
    joystick->SetName("joystick");
    // The knob ignores touches, so a press on it lands on the stick, which has the handlers.
    ElementRef knob = PassThrough("joystick-knob");
    knob->SetName("joystick-knob");
    joystick->Add(knob);
    movement.joystick = joystick;
    movement.joystickKnob = knob;

    // The element owns its callbacks, so it outlives every call of theirs.
    ui::Element* stick = joystick.get();
    joystick->RegisterCallback<ui::PointerDownEvent>([&movement, stick](ui::PointerDownEvent& event) {
        // One holder at a time: while pointer 2 or the keyboard has the stick, a press by pointer
        // 3 ends here, and its moves fail the id test below.
        if (movement.joystickPointer >= 0 || !stick->EnabledInHierarchy()) return;
        movement.TakeJoystick(event.pointerId);
        // Capturing keeps the moves coming when the finger slides off the stick. The pointer is
        // taken first, since the other handlers compare against joystickPointer.
        stick->CapturePointer(event.pointerId);
        movement.SetMovement(event.localPosition);
        movement.StartJoystickWalk();
    });
    joystick->RegisterCallback<ui::PointerMoveEvent>([&movement](ui::PointerMoveEvent& event) {
        if (event.pointerId == movement.joystickPointer) movement.SetMovement(event.localPosition);
    });
    joystick->RegisterCallback<ui::PointerUpEvent>(
        [&movement](ui::PointerUpEvent& event) { movement.ReleaseJoystick(event.pointerId); });
    joystick->RegisterCallback<ui::PointerCancelEvent>(
        [&movement](ui::PointerCancelEvent& event) { movement.ReleaseJoystick(event.pointerId); });
    // Covers a capture lost without a pointer up. Otherwise the stick would stay held by a finger
    // it no longer hears and refuse later presses.
    joystick->RegisterCallback<ui::PointerCaptureOutEvent>([&movement](ui::PointerCaptureOutEvent& event) {
        if (event.pointerId == movement.joystickPointer) movement.ResetJoystick();
    });
    return joystick;
}

}  // namespace quorvel
