#include "group/Timespaces.h"

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"

namespace quorvel {

void Timespaces::ExpectTimespaceOperation(std::string action, std::function<void()> recover, bool askMentor) {
    const double expiresAt = app_.Now() + OperationSeconds;
    const bool recovers = static_cast<bool>(recover);
    timespaceOperation = PendingOperation{std::move(action), expiresAt, std::move(recover), askMentor};
    if (!recovers || !app_.gameWindows || !app_.gameWindows->Page()) return;
    // The page's scheduler runs the check only while the HUD page is shown, so a torn-down HUD never recovers.
    app_.gameWindows->Page()->Schedule(
        [this, expiresAt] {
            // An answer, a refusal or a newer operation has taken this one's place.
            if (!timespaceOperation || timespaceOperation->ExpiresAt != expiresAt) return;
            std::function<void()> recover = std::move(timespaceOperation->Recover);
            timespaceOperation.reset();
            recover();
        },
        OperationSeconds);
}

void Timespaces::InspectTimespaceStone(Cell cell) {
    timespaceEntryCell = cell;
    ExpectTimespaceOperation("inspect", nullptr, false);
    app_.SendWindowPacket(Text::Format("treq {0} {1} 0 0", cell.x, cell.y));
}

void Timespaces::ResetTimespace() {
    timespaceId = 0;
    timespacePoints = 0;
    timespaceGoal.clear();
    timespaceRoomNote.clear();
    timespaceLives = 0;
    timespaceOperation.reset();
    timespaceEntryCell.reset();
    timespaceRooms.clear();
    timespaceEdges.clear();
    timespaceResult.reset();
}

}  // namespace quorvel
