/*
 * Checks the element tree apart from layout and drawing: class lists, child order and ownership,
 * queries, attach and detach events, and the enabled state. Most tests build a bare tree; those
 * about attachment add a finished branch to a panel, so that the events come from one call.
 * Elements that leave a parent are held through shared pointers while the test goes on using them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"

namespace quorvel::ui {
namespace {

// Gives the typed queries something to tell from plain elements.
class Label final : public Element {
public:
    std::string_view TypeName() const override { return "Label"; }
};

// Copies the names in stored order, so the comparisons check order as well as content.
std::vector<std::string> ClassNames(const Element& e) {
    std::vector<std::string> names;
    for (Atom a : e.Classes()) names.push_back(a.Text());
    return names;
}

TEST(Element, ClassStringsSplitOnSpacesAndIgnoreEmptyEntries) {
    Element e;
    e.AddClass("window  game-titlebar ");
    e.AddClass(" window");
    EXPECT_EQ(ClassNames(e), (std::vector<std::string>{"window", "game-titlebar"}));
    // Each name toggles by itself: the present "window" goes and the absent "extra" comes.
    e.ToggleClass("window extra");
    EXPECT_EQ(ClassNames(e), (std::vector<std::string>{"game-titlebar", "extra"}));
    e.EnableClass("extra", false);
    e.RemoveClass("never-added");
    EXPECT_TRUE(e.HasClass("game-titlebar"));
    EXPECT_FALSE(e.HasClass("extra"));
    EXPECT_FALSE(e.HasClass(""));
    e.AddClass("");
    EXPECT_EQ(e.Classes().size(), 1u);
}

TEST(Element, ChildrenInsertRemoveAndReorder) {
    auto parent = std::make_shared<Element>();
    auto& a = parent->Create<Element>();
    auto& b = parent->Create<Element>();
    auto c = std::make_shared<Element>();
    // The order becomes a, c, b; bringing a to the front makes it c, b, a, since the front is the
    // end of the list.
    parent->Insert(1, c);
    EXPECT_EQ(parent->IndexOf(*c), 1u);
    a.BringToFront();
    EXPECT_EQ(&parent->ChildAt(2), &a);
    a.SendToBack();
    EXPECT_EQ(&parent->ChildAt(0), &a);
    // Moving to another parent takes it from the first.
    auto other = std::make_shared<Element>();
    other->Add(c);
    EXPECT_EQ(parent->ChildCount(), 2u);
    EXPECT_EQ(c->Parent(), other.get());
    // A removed element stays usable by whoever holds it.
    auto kept = parent->Remove(b);
    EXPECT_EQ(kept.get(), &b);
    EXPECT_EQ(kept->Parent(), nullptr);
    // By now other is c's parent, so adding it below c would close a cycle.
    EXPECT_THROW(c->Add(other), std::invalid_argument);
    parent->Clear();
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST(Element, QueriesSearchDescendantsDepthFirst) {
    Element root;
    auto& hud = root.Create<Element>();
    hud.SetName("hud");
    auto& left = hud.Create<Element>();
    left.AddClass("hud-left");
    auto& label = left.Create<Label>();
    label.AddClass("hud-left title");
    auto& second = root.Create<Label>();
    second.SetName("status");
    // An empty name matches any name. Both left and the label below it have the class, and the
    // parent is reached first.
    EXPECT_EQ(root.Query("", "hud-left"), &left);
    EXPECT_EQ(root.Query("status"), &second);
    EXPECT_EQ(root.Query<Label>(), &label);
    EXPECT_EQ(root.Query<Label>("status"), &second);
    EXPECT_EQ(root.QueryAll("", "hud-left").size(), 2u);
    EXPECT_EQ(root.QueryAll<Label>().size(), 2u);
    EXPECT_EQ(hud.Query("hud"), nullptr);  // not the element itself
}

TEST(Element, AttachAndDetachEventsReachTheWholeSubtree) {
    Panel panel;
    auto branch = std::make_shared<Element>();
    auto& leaf = branch->Create<Element>();
    std::vector<std::string> log;
    branch->RegisterCallback<AttachToPanelEvent>([&](auto&) { log.push_back("attach branch"); });
    // Compares the event's panel too, so a wrong one shows up in the log instead of passing
    // unnoticed.
    leaf.RegisterCallback<AttachToPanelEvent>(
        [&](auto& e) { log.push_back(e.panel == &panel ? "attach leaf" : "wrong panel"); });
    leaf.RegisterCallback<DetachFromPanelEvent>([&](auto&) { log.push_back("detach leaf"); });
    EXPECT_FALSE(leaf.IsAttached());
    panel.Root().Add(branch);
    EXPECT_EQ(leaf.GetPanel(), &panel);
    branch->RemoveFromHierarchy();
    EXPECT_FALSE(leaf.IsAttached());
    EXPECT_EQ(log, (std::vector<std::string>{"attach branch", "attach leaf", "detach leaf"}));
}

TEST(Element, AnAttachCallbackMayChangeItsSiblings) {
    // Few children and more than a handful: the walk goes over the children as they were when it started.
    for (const std::size_t count : {3u, 12u}) {
        Panel panel;
        auto branch = std::make_shared<Element>();
        std::vector<Element*> children;
        for (std::size_t i = 0; i < count; ++i) children.push_back(&branch->Create<Element>());
        // Keeps the element alive after the callback takes it out of the tree, so it can still be
        // asked whether it is attached.
        const std::shared_ptr<Element> last = children.back()->Shared();
        Element* added = nullptr;
        // Registered on the first child, so the last one leaves before the walk reaches it and
        // must not be attached afterwards. The new child joins a branch that already has its
        // panel.
        children.front()->RegisterCallback<AttachToPanelEvent>([&](auto&) {
            last->RemoveFromHierarchy();
            added = &branch->Create<Element>();
        });
        panel.Root().Add(branch);
        EXPECT_FALSE(last->IsAttached()) << count;
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetPanel(), &panel) << count;
        for (std::size_t i = 0; i + 1 < count; ++i) EXPECT_EQ(children[i]->GetPanel(), &panel) << count << " " << i;
        // One child left and one came, so the count is unchanged.
        EXPECT_EQ(branch->ChildCount(), count);
    }
}

TEST(Element, EnabledInHierarchyFollowsAncestors) {
    Element root;
    auto& mid = root.Create<Element>();
    auto& leaf = mid.Create<Element>();
    root.SetEnabled(false);
    EXPECT_FALSE(leaf.EnabledInHierarchy());
    // The ancestor's state does not overwrite the element's own flag, which is why the leaf is
    // enabled again once it is taken out.
    EXPECT_TRUE(leaf.EnabledSelf());
    EXPECT_TRUE(leaf.PseudoStates() & PseudoDisabled);
    auto moved = mid.Remove(leaf);
    EXPECT_TRUE(moved->EnabledInHierarchy());
    root.SetEnabled(true);
    mid.SetEnabled(false);
    mid.Add(moved);
    EXPECT_FALSE(moved->EnabledInHierarchy());
}

}  // namespace
}  // namespace quorvel::ui
