/*
 * Builds the skill window on an overlay, fills its grid with cells and turns gestures into
 * quicklist edits. Dragging a cell onto the hotbar calls the cell's assign function, which ends in
 * SetQuicklistShortcut. Tapping hotbar slots goes through PickShortcut instead, where one tap
 * picks a slot and the next moves it. The drag members describe a single pointer at a time and are
 * cleared together by CancelSkillDrag. The element members are emptied on closing, so a null
 * skillGrid or skillHint tells the other methods that there is no window to update.
 */
#include "combat/SkillWindow.h"

#include <algorithm>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/Skills.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "economy/Npc.h"
#include "economy/PersonalShop.h"
#include "group/Arena.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel {

namespace {

constexpr std::int32_t ShopAction = 5;
constexpr std::int32_t DuelAction = 87;

}  // namespace

void SkillWindow::OpenSkillWindow() {
    // The cells take their names, icons and kinds from the catalog, so it has to be current before
    // the grid is filled.
    app_.skills->ReadSkillCatalog();
    // A drag released outside the window ends with a click on the overlay, which is not a tap outside it.
    const ElementRef overlay = app_.gameWindows->OpenOverlay(GameMenuPanel::Skills, [this] {
        // The exchange uses the flag up: the click that ends a drag is swallowed once, and the
        // next click on the overlay closes the window.
        if (!std::exchange(dragReleased_, false)) app_.gameWindows->Close();
    });
    if (!overlay) return;
    dragReleased_ = false;
    // Trickle-down lets the overlay see a press before the cell stops its propagation. Each new
    // press thus clears a flag left by a drag that no click followed, which would otherwise
    // swallow a real tap outside.
    overlay->RegisterCallback<ui::PointerDownEvent>([this](ui::PointerDownEvent&) { dragReleased_ = false; },
                                                    ui::Phase::TrickleDown);
    overlay->AddClass("mobile-skills-overlay");
    // The overlay leaves the hotbar's column to the bar; the column above the bar is dimmed like the rest of the
    // world, so only the bar the icons are dragged to stays lit. The handler lives on the overlay.
    ElementRef dim = MobileUi::Element("mobile-skills-dim");
    // The shade is decoration only, and ignoring picks keeps it from catching touches meant for
    // the overlay.
    dim->SetPickingMode(ui::PickingMode::Ignore);
    ui::Element* shade = dim.get();
    overlay->RegisterCallback<ui::GeometryChangedEvent>([this, shade](ui::GeometryChangedEvent&) {
        const auto& bar = app_.hotbar->hotbar;
        const ui::Element* parent = shade->Parent();
        if (!bar || !bar->Root() || !parent) return;
        // Both tops are in world coordinates, and their difference is the height within the
        // parent: a bar at 500 in a parent at 20 gives a shade of 480. A bar above the parent's
        // top would give a negative height, hence the clamp to 0.
        const float above = bar->Root()->WorldBound().y - parent->WorldBound().y;
        shade->Style().SetHeight(ui::Length::Px(std::max(0.f, above)));
    });
    overlay->Add(std::move(dim));
    ElementRef frame = MobileUi::Element("mobile-skills-frame");
    frame->SetName("skills-window");
    ApplySkillArt(*frame, "frame");

    ElementRef titlebar = MobileUi::BuildTitlebar(
        MobileLanguage::Text("Skills", "Compétences"), [this] { app_.gameWindows->Close(); }, true);
    titlebar->AddClass("mobile-skills-titlebar");
    frame->Add(titlebar);

    ElementRef tabs = MobileUi::Element("mobile-skills-tabs");
    const std::array<const char*, 3> names{"Training", "Skills", "Emotes"};
    // The index is what SelectSkillTab receives and what RefreshSkillWindow compares with
    // TrainingTab and SkillsTab, so the order of the names must agree with those constants.
    for (std::int32_t tab = 0; tab < static_cast<std::int32_t>(names.size()); ++tab) {
        auto& button = skillTabs[static_cast<std::size_t>(tab)];
        button = MobileUi::Action(
            names[static_cast<std::size_t>(tab)], [this, tab] { SelectSkillTab(tab); }, "mobile-skills-tab");
        tabs->Add(button);
    }
    frame->Add(tabs);

    skillScroll = MobileUi::VerticalScroll(ui::ScrollerVisibility::Auto);
    skillScroll->AddClass("mobile-skills-scroll");
    skillGrid = MobileUi::Element("mobile-skills-grid");
    skillScroll->Content().Add(skillGrid);
    frame->Add(skillScroll);

    ElementRef tools = MobileUi::Element("mobile-skills-tools");
    skillHint = MobileUi::PlainText(std::string(SkillDragHint), "mobile-skills-hint");
    tools->Add(skillHint);
    skillSetStatus = MobileUi::Text("", "skill-set-label mobile-skills-set");
    // The label has to be pickable to receive the swipe that changes the bank.
    skillSetStatus->SetPickingMode(ui::PickingMode::Position);
    if (const auto& bar = app_.hotbar->hotbar) {
        bar->BindSwipe(
            *skillSetStatus, [this](std::int32_t direction) { app_.quicklist->ChangeSkillBank(direction); }, nullptr);
    }
    tools->Add(skillSetStatus);
    removeShortcut = MobileUi::Action(
        "Remove", [this] { RemoveSelectedShortcut(); }, "mobile-skills-bank");
    tools->Add(removeShortcut);
    frame->Add(tools);
    overlay->Add(frame);

    app_.hotbar->ApplyShortcutVisibility();
    app_.hotbar->RefreshCombat(app_.Now());
    // This comes last because it fills the grid and writes to the labels made above. It also
    // clears any item or picked slot left from before.
    SelectSkillTab(SkillsTab);
}

void SkillWindow::OpenInventoryShortcut(const MobileInventory::ItemSlot& item) {
    app_.npc->CloseNpcPanel();
    OpenSkillWindow();
    // The grid is missing if no overlay could be opened. The item is set only after opening,
    // because SelectSkillTab runs at the end of OpenSkillWindow and would clear it, and the second
    // refresh then swaps the skills for the item.
    if (!skillGrid) return;
    itemForShortcut = item;
    RefreshSkillWindow();
}

void SkillWindow::SelectSkillTab(std::int32_t tab) {
    // The drag ends before the refresh removes the cell it started from.
    CancelSkillDrag();
    skillTab = tab;
    itemForShortcut.reset();
    selectedShortcut.reset();
    if (skillScroll) skillScroll->SetScrollOffset({0, 0});
    RefreshSkillWindow();
}

void SkillWindow::RefreshSkillWindow() {
    if (!skillGrid) return;
    skillGrid->Clear();
    for (std::size_t tab = 0; tab < skillTabs.size(); ++tab) {
        // No tab is shown as selected while the grid holds an inventory item.
        const bool selected = static_cast<std::int32_t>(tab) == skillTab && !itemForShortcut;
        skillTabs[tab]->EnableClass("mobile-skills-tab-selected", selected);
        ApplySkillArt(*skillTabs[tab], selected ? "tab-selected" : "tab");
    }
    RefreshSkillSetStatus();
    RefreshShortcutSelection(true);

    if (itemForShortcut) {
        // The drop callback captures this copy, so it does not depend on itemForShortcut staying
        // set.
        const MobileInventory::ItemSlot item = *itemForShortcut;
        AddShortcutSource(
            MobileItems::IconOf(item.Vnum), MobileItems::NameOf(item.Vnum),
            Text::Format("item-shortcut-{0}", item.Vnum),
            [this, item](std::int32_t slot) {
                app_.quicklist->SetQuicklistShortcut(slot, {MobileShortcutKind::Item, item.Slot, item.Bag, item.Vnum});
            },
            nullptr);
        SetScrollHeight(ItemScrollHeight);
        return;
    }
    const Skills& skills = *app_.skills;
    if (skillTab == TrainingTab) {
        for (const std::int32_t vnum : skills.learnedTraining) AddSkillCell(vnum, 0, 0);
    } else if (skillTab == SkillsTab) {
        // The shortcut is bound to the cast slot, while the vnum only supplies the name and icon.
        // This matches Quicklist, which looks up and casts skill bindings by that key.
        for (const auto& [castSlot, vnum] : skills.activeAttackSkills) AddSkillCell(vnum, 1, castSlot);
    } else {
        for (const auto& [vnum, entry] : skills.skillRanges) {
            // Catalog actions that RunAction could not carry out are left out here, as are those
            // without an icon.
            if (entry.Kind == 3 && entry.Icon > 0 && Quicklist::IsSupportedSkillAction(vnum))
                AddSkillCell(vnum, 3, vnum);
        }
    }
    if (skillGrid->ChildCount() == 0) {
        // The message counts as a child of the grid, so the height below comes out as one row.
        skillGrid->Add(MobileUi::PlainText(skillTab == TrainingTab ? "No training learned." : "No skills available.",
                                           "mobile-skills-empty"));
    }
    const auto cells = static_cast<std::int32_t>(skillGrid->ChildCount());
    // Adding Columns - 1 rounds up: with 6 columns, 7 cells would give (7 + 5) / 6 = 2 rows.
    // Beyond MaxRows the height stops growing and the grid scrolls.
    const std::int32_t rows = std::clamp((cells + Columns - 1) / Columns, 1, MaxRows);
    SetScrollHeight(static_cast<float>(rows) * RowHeight + ScrollPadding);
}

void SkillWindow::RefreshSkillSetStatus() {
    if (!skillSetStatus) return;
    const std::int32_t set = app_.quicklist->bank + 1;
    skillSetStatus->SetText(
        MobileLanguage::Text(Text::Format("Set {0} · Swipe", set), Text::Format("Barre {0} · Glisser", set)));
}

void SkillWindow::RefreshShortcutSelection(bool updateHint) {
    const Quicklist& quicklist = *app_.quicklist;
    if (removeShortcut) {
        removeShortcut->SetDisplayed(selectedShortcut.has_value());
        removeShortcut->SetEnabled(!quicklist.EditInFlight());
    }
    if (const auto& bar = app_.hotbar->hotbar) {
        // A slot picked in one set stays picked while another set is shown, which allows moves
        // between sets, but it is highlighted only in its own. The value -1 clears the highlight.
        bar->HighlightDrop(selectedShortcut && selectedShortcut->Set == quicklist.bank ? selectedShortcut->Slot : -1);
    }
    // Callers pass false when the hint holds a message about an edit that must stay readable.
    if (updateHint && skillHint) skillHint->SetText(HintText());
}

std::string SkillWindow::HintText() const {
    if (selectedShortcut) return app_.quicklist->QuicklistName(selectedShortcut->Shortcut) + " · Tap a destination";
    if (itemForShortcut) return "Drag this item to a shortcut.";
    if (skillTab == TrainingTab) return "Training applies while learned.";
    return std::string(SkillDragHint);
}

// Destination 0 makes a cell that cannot be assigned, 1 binds a skill and 3 an action. For a skill
// the value is its cast slot, for an action its vnum.
void SkillWindow::AddSkillCell(std::int32_t vnum, std::int32_t destination, std::int32_t value) {
    Skills& skills = *app_.skills;
    Assign assign;
    if (destination != 0) {
        const MobileShortcutKind kind = destination == 1 ? MobileShortcutKind::Skill : MobileShortcutKind::Action;
        assign = [this, kind, value](std::int32_t slot) {
            app_.quicklist->SetQuicklistShortcut(slot, {kind, value, 0, 0});
        };
    }
    std::function<void()> activate;
    if (destination == 3 && vnum == ShopAction) activate = [this] { app_.personalShop->RequestPersonalShop(); };
    if (destination == 3 && vnum == DuelAction) activate = [this] { app_.arena->OpenDuel(); };
    AddShortcutSource(skills.SkillIcon(vnum), skills.Entry(vnum).Name.value_or(""), Text::Format("skill-{0}", vnum),
                      std::move(assign), std::move(activate));
}

void SkillWindow::AddShortcutSource(std::shared_ptr<const ui::Texture> icon, const std::string& name,
                                    const std::string& id, Assign assign, std::function<void()> activate) {
    ElementRef cell = MobileUi::Element("mobile-skills-cell");
    cell->SetName(id);
    cell->SetTooltip(name);
    ApplySkillArt(*cell, "slot");
    auto image = std::make_shared<ui::Image>();
    image->SetTexture(icon);
    image->SetScaleMode(ui::ScaleMode::Fit);
    image->SetPickingMode(ui::PickingMode::Ignore);
    cell->Add(image);
    skillGrid->Add(cell);

    // The callbacks live on the cell, so the raw pointer never outlives it.
    ui::Element* self = cell.get();
    // Both the pointer and the source cell must match, so a second finger or an event on another
    // cell cannot steer the running drag.
    const auto dragging = [this, self](int pointerId) {
        return pointerId == skillDragPointer && skillDragSource.get() == self;
    };
    cell->RegisterCallback<ui::PointerDownEvent>([this, self, name, assign](ui::PointerDownEvent& event) {
        if (event.button != 0 || skillDragPointer >= 0) return;
        selectedShortcut.reset();
        // The refresh writes the general hint, so it must run before the cell's name is put in its
        // place.
        RefreshShortcutSelection(true);
        if (skillHint) skillHint->SetText(name);
        // A cell without an assign function stops here. It shows its name but does not capture the
        // pointer, so the scroll view can still use the press.
        if (!assign) return;
        // Source and pointer are set before the capture, since the other handlers recognise the
        // drag by them.
        skillDragSource = self->Shared();
        skillDragPointer = event.pointerId;
        skillDragOrigin = event.position;
        self->CapturePointer(event.pointerId);
        // The press is the cell's: the grid's scroll view lets go of it, so that it neither scrolls nor takes
        // the pointer once the finger moves.
        if (skillScroll) {
            ui::PointerCancelEvent release;
            release.pointerId = event.pointerId;
            release.position = event.position;
            skillScroll->SendEvent(release);
        }
        event.StopPropagation();
    });
    cell->RegisterCallback<ui::PointerMoveEvent>([this, dragging, icon](ui::PointerMoveEvent& event) {
        if (!dragging(event.pointerId)) return;
        MoveSkillDrag(event.position, icon);
        event.StopPropagation();
    });
    cell->RegisterCallback<ui::PointerUpEvent>(
        [this, dragging, icon, assign, activate = std::move(activate)](ui::PointerUpEvent& event) {
            if (!dragging(event.pointerId)) return;
            // The release point may differ from the last move, so the drop slot is worked out once
            // more.
            MoveSkillDrag(event.position, icon);
            // Both values are read before CancelSkillDrag, which resets the slot and removes the
            // image.
            const std::int32_t drop = skillDropSlot;
            const bool dragged = static_cast<bool>(skillDragImage);
            CancelSkillDrag();
            dragReleased_ = dragged;
            if (drop >= 0) {
                // assign is set here, because a press on a cell without one never starts a drag. A
                // slot of 0 or more also means that the pointer went past the drag threshold.
                assign(drop);
            } else if (event.clickCount > 1 && !dragged && activate) {
                activate();
            }
            event.StopPropagation();
        });
    cell->RegisterCallback<ui::PointerCancelEvent>([this, dragging](ui::PointerCancelEvent& event) {
        if (dragging(event.pointerId)) CancelSkillDrag();
    });
    cell->RegisterCallback<ui::PointerCaptureOutEvent>([this, dragging](ui::PointerCaptureOutEvent& event) {
        if (dragging(event.pointerId)) CancelSkillDrag();
    });
}

void SkillWindow::MoveSkillDrag(ui::Vec2 point, const std::shared_ptr<const ui::Texture>& icon) {
    const ElementRef& layer = app_.gameWindows->Overlay();
    if (!skillDragImage) {
        const float dx = point.x - skillDragOrigin.x;
        const float dy = point.y - skillDragOrigin.y;
        // Squared lengths are compared to avoid a root: a move of 6 across and 8 down counts as
        // 100. The test applies only until the image exists, so going back towards the start does
        // not end a drag.
        if (dx * dx + dy * dy < DragStartSquared || !layer) return;
        skillDragImage = std::make_shared<ui::Image>();
        skillDragImage->SetTexture(icon);
        skillDragImage->SetScaleMode(ui::ScaleMode::Fit);
        // Without this the image under the finger could be picked in place of what lies beneath
        // it.
        skillDragImage->SetPickingMode(ui::PickingMode::Ignore);
        skillDragImage->AddClass("mobile-skills-drag");
        skillDragImage->Style().SetPosition(ui::Position::Absolute);
        ApplySkillArt(*skillDragImage, "slot");
        layer->Add(skillDragImage);
    }
    // The image is placed inside the overlay, so the pointer's world position is converted first.
    // The slot test below takes the world position unchanged.
    const ui::Vec2 local = layer ? layer->WorldToLocal(point) : point;
    skillDragImage->Style().SetLeft(ui::Length::Px(local.x - DragImageOffset));
    skillDragImage->Style().SetTop(ui::Length::Px(local.y - DragImageOffset));
    const auto& bar = app_.hotbar->hotbar;
    skillDropSlot = bar ? bar->HitSlot(point) : -1;
    if (bar) bar->HighlightDrop(skillDropSlot);
}

void SkillWindow::CancelSkillDrag() {
    // Forgotten first: releasing the capture below calls back here.
    const ElementRef source = std::move(skillDragSource);
    skillDragSource.reset();
    const std::int32_t pointer = std::exchange(skillDragPointer, -1);
    skillDropSlot = -1;
    if (const ImageRef image = std::move(skillDragImage)) image->RemoveFromHierarchy();
    skillDragImage.reset();
    if (const auto& bar = app_.hotbar->hotbar) bar->HighlightDrop(-1);
    // The capture may already be gone, as when the capture-out handler made this call, so it is
    // released only if still held. With no drag running, the source is null and nothing is
    // released.
    if (source && pointer >= 0 && source->HasPointerCapture(pointer)) source->ReleasePointer(pointer);
}

void SkillWindow::PickShortcut(Quicklist::Place location) {
    Quicklist& quicklist = *app_.quicklist;
    // Taps are ignored while an edit is in flight, since the slots shown may be about to change.
    if (quicklist.EditInFlight()) return;
    if (selectedShortcut) {
        // Copied because the reset on the next line destroys the original. A second tap on the
        // same slot just drops the pick, as MoveQuicklistShortcut returns when both places are
        // equal.
        const SelectedShortcut picked = *selectedShortcut;
        selectedShortcut.reset();
        // A slot the server changed meanwhile is let go without an edit.
        if (quicklist.QuicklistSlot(picked.Set, picked.Slot).SameBinding(picked.Shortcut)) {
            quicklist.MoveQuicklistShortcut({picked.Set, picked.Slot}, location);
        }
    } else if (const MobileShortcut& binding = quicklist.QuicklistSlot(location);
               binding.Kind != MobileShortcutKind::Empty) {
        // The binding is kept along with the place so that the next tap can tell whether the slot
        // still holds it.
        selectedShortcut = SelectedShortcut{location.first, location.second, binding};
    }
    // If a move was just sent, the hint says so and is left alone. Otherwise it is rewritten to
    // fit the new selection.
    RefreshShortcutSelection(!quicklist.EditInFlight());
}

void SkillWindow::RemoveSelectedShortcut() {
    Quicklist& quicklist = *app_.quicklist;
    if (!selectedShortcut) return;
    const SelectedShortcut picked = *selectedShortcut;
    selectedShortcut.reset();
    // The slot is emptied only if it still holds what the player picked, so a binding the server
    // has put there since is kept.
    if (quicklist.QuicklistSlot(picked.Set, picked.Slot).SameBinding(picked.Shortcut)) {
        quicklist.RemoveQuicklistShortcut({picked.Set, picked.Slot});
    }
    RefreshShortcutSelection(!quicklist.EditInFlight());
}

void SkillWindow::CloseSkillWindow() {
    // The drag is cancelled first, while its source cell can still give up the pointer. An edit in
    // flight is not cancelled: its echo or deadline is still handled by Quicklist, just without a
    // hint line.
    CancelSkillDrag();
    skillGrid.reset();
    skillScroll.reset();
    skillHint.reset();
    skillSetStatus.reset();
    removeShortcut.reset();
    skillTabs = {};
    itemForShortcut.reset();
    selectedShortcut.reset();
    app_.hotbar->ApplyShortcutVisibility();
}

void SkillWindow::ApplySkillArt(ui::Element& element, std::string_view asset) {
    // If the texture cannot be loaded, the element keeps the background it had.
    if (auto texture = MobileContentAssets::LoadTexture(std::string(SkillWindowArt) + std::string(asset))) {
        element.Style().SetBackgroundImage(std::move(texture));
    }
}

void SkillWindow::SetScrollHeight(float height) {
    if (skillScroll) skillScroll->Style().SetHeight(ui::Length::Px(height));
}

}  // namespace quorvel
