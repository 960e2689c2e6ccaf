/*
 * Checks both directions of GameNotices: Command turns a typed line into packets for the client,
 * and Reply takes the client's answer to a question asked that way. Questions, dialogs and events
 * share one running number, which a reply must name. An accepted or declined question is closed
 * and added to Answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testserver/GameNotices.h"

namespace quorvel::testserver {
namespace {

using Texts = std::vector<std::string>;

TEST(GameNoticesTest, CommandsMakeTheNoticePackets) {
    struct Case {
        const char* command;
        Texts packets;
    };
    // The cases share one object, so their order matters: the event gets number 3 because only the
    // question and the dialog took numbers before it. Lines with no text, or with a word where the
    // seconds belong, give no packets.
    const Case cases[] = {
        {"question Take the ferry?", {"qna #notice^1 Take the ferry?"}},
        {"dialog Guard the gate?", {"dlg #notice^2^1 #notice^2^0 Guard the gate?"}},
        {"info The bridge is closed.", {"info The bridge is closed."}},
        {"notice Storm ahead", {"msg 1 Storm ahead"}},
        {"announce 300 Harbour Race", {"topnoticei 300 EVENT_STARTS_SOON Harbour%20Race 5"}},
        {"event 60 Harbour Race", {"topnoticei1 60 #notice^3 EVENT_OPEN Harbour%20Race"}},
        {"withdraw", {"topnoticei_del EVENT_OPEN"}},
        {"end", {"esf"}},
        {"question", {}},
        {"announce soon Race", {}},
        {"event 60", {}},
        {"shout hello", {}},
        {"", {}},
    };
    GameNotices notices;
    for (const Case& c : cases) EXPECT_EQ(notices.Command(c.command), c.packets) << c.command;
}

TEST(GameNoticesTest, EachOpenQuestionIsAnsweredOnce) {
    GameNotices notices;
    notices.Command("dialog Guard the gate?");  // #notice^1
    notices.Command("question Take the ferry?");  // #notice^2
    notices.Command("event 60 Race");  // #notice^3
    struct Case {
        const char* packet;
        Texts reply;
    };
    // Malformed replies must leave the question open. An unknown choice, 2, comes before the valid
    // 0 for question 1, and a reply with too many fields comes before the valid one for question
    // 3.
    const Case cases[] = {
        {"#notice^1^2", {}},
        {"#notice^1^0", {GameNotices::Declined}},
        {"#notice^1^1", {}},  // answered already
        {"#notice^2", {GameNotices::Accepted}},
        {"#notice^9", {}},
        {"#notice^x", {}},
        {"#notice^3^1^1", {}},
        {"notice^3", {}},
        {"#notice^3", {GameNotices::Accepted}},
    };
    for (const Case& c : cases) EXPECT_EQ(notices.Reply(1001, c.packet), c.reply) << c.packet;
    // Only the three replies that closed a question are kept, in the order they came and with the
    // packet as sent.
    EXPECT_EQ(notices.Answers(), (std::vector<GameNotices::Answer>{{1001, "#notice^1^0", false},
                                                                   {1001, "#notice^2", true},
                                                                   {1001, "#notice^3", true}}));
}

}  // namespace
}  // namespace quorvel::testserver
