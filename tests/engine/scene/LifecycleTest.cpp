/*
 * Drives objects and components through creation, activation, destruction and scene changes, and
 * compares what happened with the calls that Journal components wrote into the fixture's shared
 * lines. The tests change the tree directly and then run frames, since Start, Update, destruction
 * and scene loads take effect only as the world steps. The last two tests need no frames: they
 * check moves within the tree and component lookup, which answer at once.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/scene/Scene.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : public SceneTest {
protected:
    // On an active object AddComponent runs Wake and OnEnable before it returns, while the journal
    // has no lines to write to. Recording therefore begins with whatever comes after this call,
    // usually Start.
    Journal& Add(Object& object, const std::string& tag) {
        auto& journal = object.AddComponent<Journal>();
        journal.lines = &lines;
        journal.tag = tag;
        return journal;
    }
};

TEST_F(LifecycleTest, CallsComeInOrderAndStartWaitsForTheFrame) {
    Object& object = Object::Create("A");
    // The journal is attached after Wake and OnEnable of a plain AddComponent have run, so note them by hand.
    auto& journal = object.AddComponent<Journal>();
    journal.lines = &lines;
    journal.tag = "a";
    Frames(1);
    EXPECT_THAT(lines, ElementsAre("a.Start", "a.Update"));
    // No Update is noted for the inactive frame. Activating again brings OnEnable but no second
    // Start.
    object.SetActive(false);
    Frames(1);
    object.SetActive(true);
    Destroy(object);
    EXPECT_TRUE(Ref<Object>(object)) << "destruction waits for the end of the frame";
    // The object is still alive during this frame, so it gets one more Update before OnDisable and
    // OnDestroy at the frame's end.
    Frames(1);
    EXPECT_THAT(lines, ElementsAre("a.Start", "a.Update", "a.OnDisable", "a.OnEnable", "a.Update", "a.OnDisable",
                                   "a.OnDestroy"));
}

TEST_F(LifecycleTest, InactiveParentHoldsBackWakeUntilActivated) {
    Object& parent = Object::Create("Parent");
    parent.SetActive(false);
    Object& child = Object::Create("Child", &parent);
    // The child is inactive through its parent, so Wake has not run yet. That leaves time to set
    // lines and tag, and Wake and OnEnable can be recorded here.
    auto& journal = child.AddComponent<Journal>();
    journal.lines = &lines;
    journal.tag = "c";
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    Frames(1);
    EXPECT_TRUE(lines.empty());
    parent.SetActive(true);
    // Both calls come from within SetActive, with no frame in between. Start is absent because it
    // waits for the next frame.
    EXPECT_THAT(lines, ElementsAre("c.Wake", "c.OnEnable"));
}

TEST_F(LifecycleTest, DestroyedObjectReadsNullAndThrowsWhenUsed) {
    Object& object = Object::Create("Gone");
    Ref<Object> ref(object);
    Ref<Journal> component(Add(object, "g"));
    Destroy(object);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    // Using a reference to a destroyed object throws instead of reaching freed memory, so callers
    // can test the reference first or catch NullReference.
    EXPECT_THROW((void)ref->Name(), NullReference);
}

TEST_F(LifecycleTest, ComponentsStillFindEachOtherAsTheirObjectEnds) {
    struct Partner : Component {};
    struct Leaver : Component {
        bool foundPartner = false;
        bool foundParentPartner = false;
        void OnDestroy() override {
            // Both lookups run while the whole subtree is being destroyed. They succeed only if no
            // partner is taken away before the OnDestroy calls have been made.
            foundPartner = GetComponent<Partner>() != nullptr;
            foundParentPartner = GetObject().GetComponentInParent<Partner>() != nullptr;
        }
    };
    Object& parent = Object::Create("Parent");
    parent.AddComponent<Partner>();
    Object& child = Object::Create("Child", &parent);
    child.AddComponent<Partner>();
    auto& leaver = child.AddComponent<Leaver>();
    bool found = false;
    bool foundInParent = false;
    // Leaver is gone once the frame ends, so its findings must be copied into locals of the test.
    // Reporter is added after Leaver and relies on Leaver's OnDestroy having run first, with its
    // fields still readable.
    struct Reporter : Component {
        Leaver* leaver = nullptr;
        bool* found = nullptr;
        bool* foundInParent = nullptr;
        void OnDestroy() override {
            *found = leaver->foundPartner;
            *foundInParent = leaver->foundParentPartner;
        }
    };
    auto& reporter = child.AddComponent<Reporter>();
    reporter.leaver = &leaver;
    reporter.found = &found;
    reporter.foundInParent = &foundInParent;
    Destroy(parent);
    Frames(1);
    EXPECT_TRUE(found);
    EXPECT_TRUE(foundInParent);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsContainedToThatComponent) {
    struct Throws : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Object& object = Object::Create("Bad");
    object.AddComponent<Throws>();
    Add(object, "ok");
    lines.clear();
    Frames(2);
    // The journal sits on the same object as the throwing component. Two updates in two frames
    // show that an exception neither skips the other component nor stops later frames.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ok.Update"), 2);
}

TEST_F(LifecycleTest, SceneLoadFromInsideACallbackWaitsForTheFrameEnd) {
    struct Loader : Component {
        void Update() override { GetWorld().LoadScene("Next"); }
    };
    // The filler runs for the scene being loaded. What it creates lands in that scene, which is
    // why Filled:Next is later found in the active one.
    world.SetSceneFiller([](Scene& scene) {
        Object::Create("Filled:" + scene.Name());
        return true;
    });
    Object& old = Object::Create("Old");
    Add(old, "old");
    Object& kept = Object::Create("Kept");
    Add(kept, "kept");
    // A kept object moves to the kept scene, so it is looked up there below and gets no OnDestroy
    // when its old scene is unloaded.
    world.KeepAcrossScenes(kept);
    old.AddComponent<Loader>();
    std::string loaded;
    world.SceneLoaded.Subscribe([&](Scene& scene) { loaded = scene.Name(); });
    lines.clear();
    Frames(1);
    EXPECT_EQ(loaded, "Next");
    EXPECT_NE(world.ActiveScene().Find("Filled:Next"), nullptr);
    EXPECT_EQ(world.ActiveScene().Find("Old"), nullptr);
    EXPECT_NE(world.KeptScene().Find("Kept"), nullptr);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "old.OnDestroy(unload)"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "kept.OnDestroy(unload)"), lines.end());
}

TEST_F(LifecycleTest, TreeOperations) {
    Object& root = Object::Create("Root");
    Object& a = Object::Create("A", &root);
    Object& b = Object::Create("B", &root);
    Object& c = Object::Create("C", &b);
    // Find follows a path of names from the object, while FindDeep takes one name and searches at
    // any depth.
    EXPECT_EQ(root.Find("B/C"), &c);
    EXPECT_EQ(root.FindDeep("C"), &c);
    c.SetParent(&a);
    EXPECT_EQ(root.Find("A/C"), &c);
    // Moving B to the front shifts A from index 0 to 1.
    b.SetAsFirstSibling();
    EXPECT_EQ(b.SiblingIndex(), 0);
    EXPECT_EQ(a.SiblingIndex(), 1);
    a.SetParent(&c);  // refused: C is below A
    EXPECT_EQ(a.Parent(), &root);
    EXPECT_TRUE(c.IsChildOf(root));
}

TEST_F(LifecycleTest, ComponentsAreFoundByBaseKindUpAndDownTheTree) {
    struct Base : Component {};
    struct Derived : Base {};
    Object& root = Object::Create("Root");
    Object& middle = Object::Create("Middle", &root);
    Object& leaf = Object::Create("Leaf", &middle);
    auto& derived = middle.AddComponent<Derived>();
    // A search for Base matches a Derived component, so lookup goes by kind and not by exact type.
    EXPECT_EQ(leaf.GetComponentInParent<Base>(), &derived);
    EXPECT_EQ(root.GetComponentInChildren<Base>(), &derived);
    middle.SetActive(false);
    // An inactive object's components are left out of the search unless true is passed.
    EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &derived);
}

}  // namespace
}  // namespace engine::testing
