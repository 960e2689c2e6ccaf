#include "content/Encyclopedia.h"

#include <utility>

#include <boost/asio/awaitable.hpp>

#include "app/MobileApp.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"

namespace quorvel {

void Encyclopedia::HandleEncyclopediaPacket(const GamePacket& fields) {
    std::int32_t id = -1;
    const auto change = encyclopediaData->Receive(fields, id);
    // The index keeps loading page by page whether or not the window is open.
    if (change == MobileEncyclopediaData::Change::Index && encyclopediaData->Cursor() >= 0) {
        RequestEncyclopediaIndex(encyclopediaData->Cursor());
    }
}

void Encyclopedia::SelectEncyclopediaEntry(std::int32_t id) {
    const std::shared_ptr<MobileEncyclopediaData> data = encyclopediaData;
    if (encyclopediaShowsItems) {
        encyclopediaItem = id;
        const auto record = data->Items.find(id);
        if (record != data->Items.end() && !record->second.Failed) return;
        data->Items[id] = {};
        data->Items[id].Pending = true;
        RequestEncyclopediaEntry(
            {Text::Format("itemary item {0}", id)}, [data, id] { return data->Items[id].Pending; },
            [data, id] {
                data->Items[id].Pending = false;
                data->Items[id].Failed = true;
            });
        return;
    }
    if (id != encyclopediaMonster) encyclopediaSkill = -1;
    encyclopediaMonster = id;
    const auto record = data->Monsters.find(id);
    if (record != data->Monsters.end() && !record->second.Failed) return;
    // A retried monster keeps what it is called while its entry loads again.
    MobileEncyclopediaData::Monster fresh;
    if (record != data->Monsters.end()) fresh.Info = record->second.Info;
    fresh.Pending = true;
    data->Monsters[id] = std::move(fresh);
    RequestEncyclopediaEntry({Text::Format("itemary monster {0}", id), Text::Format("itemary monster-icons {0}", id),
                              Text::Format("bestiary_loc {0}", id)},
                             [data, id] { return data->Monsters[id].Pending; },
                             [data, id] {
                                 data->Monsters[id].Pending = false;
                                 data->Monsters[id].Failed = true;
                             });
}

void Encyclopedia::LoadEncyclopediaIndex() {
    encyclopediaData->StartIndex();
    encyclopediaIndexFailed = false;
    RequestEncyclopediaIndex(0);
}

void Encyclopedia::RequestEncyclopediaIndex(std::int32_t cursor) {
    Spawn(app_.GetEngine().GetMainLoop(), AwaitIndexPage(cursor), "Encyclopedia::AwaitIndexPage");
}

Task<void> Encyclopedia::AwaitIndexPage(std::int32_t cursor) {
    const std::shared_ptr<MobileEncyclopediaData> data = encyclopediaData;
    const std::shared_ptr<GameConnection> connection = app_.game;
    if (connection) {
        Task<bool> sending = connection->Send(Text::Format("itemary list {0}", cursor));
        if (co_await std::move(sending)) co_await Delay(AnswerSeconds);
    }
    // A page end moves the cursor on; one that never came ends the load with what has arrived.
    if (app_.game != connection || encyclopediaData != data || data->Cursor() != cursor) co_return;
    data->StopIndex();
    encyclopediaIndexFailed = true;
}

void Encyclopedia::RequestEncyclopediaEntry(std::vector<std::string> packets, std::function<bool()> pending,
                                            std::function<void()> fail) {
    Spawn(app_.GetEngine().GetMainLoop(),
          AwaitEntry(std::move(packets), std::move(pending), std::move(fail)),
          "Encyclopedia::AwaitEntry");
}

Task<void> Encyclopedia::AwaitEntry(std::vector<std::string> packets, std::function<bool()> pending,
                                    std::function<void()> fail) {
    const std::shared_ptr<MobileEncyclopediaData> data = encyclopediaData;
    const std::shared_ptr<GameConnection> connection = app_.game;
    bool sent = connection != nullptr;
    for (std::size_t i = 0; sent && i < packets.size(); ++i) {
        Task<bool> sending = connection->Send(packets[i]);
        sent = co_await std::move(sending);
    }
    if (sent) co_await Delay(AnswerSeconds);
    if (app_.game != connection || encyclopediaData != data || !pending()) co_return;
    fail();
}

void Encyclopedia::ResetEncyclopedia() {
    encyclopediaData = std::make_shared<MobileEncyclopediaData>();
    encyclopediaRows.clear();
    encyclopediaTabs = {};
    encyclopediaIndexFailed = false;
    encyclopediaMonster = -1;
    encyclopediaItem = -1;
    encyclopediaSkill = -1;
}

}  // namespace quorvel
