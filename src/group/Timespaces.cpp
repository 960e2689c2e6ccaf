#include "group/Timespaces.h"

#include "app/MobileApp.h"
#include "platform/core/Text.h"

namespace quorvel {

void Timespaces::ExpectTimespaceOperation(std::string action, std::function<void()> recover, bool askMentor) {
    timespaceOperation =
        PendingOperation{std::move(action), app_.Now() + OperationSeconds, std::move(recover), askMentor};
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
