#include "economy/Miniland.h"

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "economy/FamilyFarm.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/ScrollView.h"
#include "world/MobileWorld.h"

namespace quorvel {

void Miniland::OpenMiniland() {
    std::string title = minilandName.value_or(MobileLanguage::Text("Miniland", "Minipays"));
    if (minilandOwner) title = MobileLanguage::Text("Map Design", "Aménagement");
    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::Miniland, std::move(title), 518);
    if (!body) return;
    minilandPanel = body;
    auto rows = MobileUi::VerticalScroll();
    rows->AddClass("miniland-rows");
    body->Add(std::move(rows));
}

void Miniland::HandleMinilandPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    if (header == "mlobj" || header == "mltobj" || header == "mlmodel" || header == "mlobjlst") {
        if (app_.world) app_.world->HandleMinilandObjectPacket(fields);
    } else if (header == "mapout" || header == "mapclear") {
        ResetMiniland();
    }
}

void Miniland::ResetMiniland() {
    if (app_.world) app_.world->ClearMinilandObjects();
    minilandOwner = false;
    minilandName.reset();
    minilandPanel.reset();
    minilandEdit = MinilandEdit::None;
    minilandSelection = -1;
    minilandBuildingSlot = -1;
    app_.familyFarm->CloseFamilyFarmWindow(false);
}

}  // namespace quorvel
